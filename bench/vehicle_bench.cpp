// One physics step of a hitched truck and trailer standing among 50 static bodies (standing, so that
// every step of every variant does the same work): through the engine, as the
// engine's Bullet world stepped directly, and as a Bullet world of the same bodies built by hand
// (Bullet's own raycaster and vehicle). The engine's share is (engine step - same-world step) /
// same-world step. And a whole headless driving frame at 60 frames a second, which must take under
// 1/100 of the 16.7 ms it stands for.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "tests/vehicle_rig.h"

namespace {

using engine::Vec3;

constexpr int kStaticBodies = 50;

// Crates in rows to the left of the circle that both rigs drive, so every step does the same work.
Vec3 StaticSpot(int i) {
    return {-200.0f + static_cast<float>(i % 10) * 10.0f, 1, -25.0f + static_cast<float>(i / 10) * 12.0f};
}

// The engine's world: the test rig, hitched, standing with its brakes on or driving a steady circle.
struct EngineLevel {
    vehicle_test::Rig rig;
    engine::CarController* truck = nullptr;

    explicit EngineLevel(bool driving) {
        rig.Ground();
        for (int i = 0; i < kStaticBodies; ++i)
            rig.w.Box(rig.w.Object("Crate", StaticSpot(i)), {2, 2, 2});
        truck = rig.Truck();
        engine::Trailer* trailer = rig.MakeTrailer({0, 0, -6.1f});
        trailer->Truck = truck;
        rig.Seconds(1);
        if (!driving) return;
        truck->Command = {0.3f, 0, 0.2f, false};
        rig.Seconds(1);
    }
};

// The same bodies straight in Bullet: one compound per vehicle, raycast wheels on Bullet's own
// raycaster, the same joint, the same solver settings.
struct RawLevel {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::unique_ptr<btGeneric6DofSpring2Constraint> joint;

    btBoxShape* Box(Vec3 size) {
        auto shape = std::make_unique<btBoxShape>(btVector3(size.x / 2, size.y / 2, size.z / 2));
        auto* raw = shape.get();
        shapes.push_back(std::move(shape));
        return raw;
    }

    btRigidBody* Body(float mass, btCollisionShape* shape, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(pose));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), shape, inertia)));
        btRigidBody* body = bodies.back().get();
        if (mass > 0) body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body, mass > 0 ? kMoving : kStill, mass > 0 ? kStill | kMoving : kMoving);
        return body;
    }

    btRaycastVehicle* Vehicle(btRigidBody* body, const std::vector<btVector3>& wheels, int steered) {
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 30;
        tuning.m_maxSuspensionForce = 1e6f;
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, body, &raycaster));
        btRaycastVehicle* v = vehicles.back().get();
        v->setCoordinateSystem(0, 1, 2);
        for (size_t i = 0; i < wheels.size(); ++i)
            v->addWheel(wheels[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.4f, 0.5f, tuning,
                        static_cast<int>(i) < steered);
        world.addAction(v);
        return v;
    }

    // Configured as the engine configures Bullet: still geometry never pairs with still geometry,
    // and its bounds are not recomputed every step.
    static constexpr int kStill = 1;
    static constexpr int kMoving = 2;

    RawLevel() {
        world.getSolverInfo().m_numIterations = 20;
        world.setForceUpdateAllAabbs(false);
        // Ground as a static body: Bullet's own raycaster sees rigid bodies only.
        Body(0, Box({600, 1, 600}), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        for (int i = 0; i < kStaticBodies; ++i) {
            const Vec3 p = StaticSpot(i);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(Box({2, 2, 2}));
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(object.get(), kStill, kMoving);
            statics.push_back(std::move(object));
        }
        auto* truckShape = new btCompoundShape();
        shapes.emplace_back(truckShape);
        truckShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, -0.15f)),
                                  Box({2.4f, 0.6f, 6.5f}));
        truckShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 2.1f)),
                                  Box({2.4f, 2.2f, 2.0f}));
        btRigidBody* truck =
            Body(8000, truckShape, btTransform(btQuaternion::getIdentity(), btVector3(0, 1.25f, 0.4f)));
        auto* trailerShape = new btCompoundShape();
        shapes.emplace_back(trailerShape);
        trailerShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0.35f)),
                                    Box({2.5f, 2.0f, 11.3f}));
        btRigidBody* trailer =
            Body(10000, trailerShape, btTransform(btQuaternion::getIdentity(), btVector3(0, 1.85f, -6.6f)));
        Vehicle(truck,
                {{-1, -0.4f, 2.2f},
                 {1, -0.4f, 2.2f},
                 {-1, -0.4f, -1.5f},
                 {1, -0.4f, -1.5f},
                 {-1, -0.4f, -2.8f},
                 {1, -0.4f, -2.8f}},
                2);
        Vehicle(trailer, {{-1, -1.0f, -3.1f}, {1, -1.0f, -3.1f}, {-1, -1.0f, -4.4f}, {1, -1.0f, -4.4f}}, 0);
        joint = std::make_unique<btGeneric6DofSpring2Constraint>(
            *truck, *trailer, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.1f, -2.0f)),
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.7f, 5.0f)), RO_YXZ);
        joint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint->setLinearUpperLimit(btVector3(0, 0, 0));
        joint->setAngularLowerLimit(btVector3(-0.2f, -1.6f, -0.05f));
        joint->setAngularUpperLimit(btVector3(0.2f, 1.6f, 0.05f));
        world.addConstraint(joint.get(), true);
        // Standing with its brakes on, as the engine's rig does.
        for (auto& v : vehicles)
            for (int i = 0; i < v->getNumWheels(); ++i)
                v->setBrake(300, i);
        for (int i = 0; i < 100; ++i)
            world.stepSimulation(0.02f, 0, 0.02f);
    }

    ~RawLevel() {
        world.removeConstraint(joint.get());
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
};

void BM_EnginePhysicsStep(benchmark::State& state) {
    EngineLevel level(false);
    for (auto _ : state)
        level.rig.w.Step();  // one frame of exactly one physics step
}
BENCHMARK(BM_EnginePhysicsStep);

// The engine's own Bullet world stepped directly: the same bodies, shapes, wheels and joint, with
// none of the engine's work around the step (bringing Bullet in line with the scene, the fixed-step
// hooks, writing poses back, contact reports).
void BM_SameWorldBulletStep(benchmark::State& state) {
    EngineLevel level(false);
    btDiscreteDynamicsWorld& world = level.rig.w.physics.NativeWorld();
    for (auto _ : state)
        world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_SameWorldBulletStep);

void BM_RawBulletStep(benchmark::State& state) {
    RawLevel level;
    for (auto _ : state)
        level.world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_RawBulletStep);

// A whole headless frame at 60 frames a second: most frames hold one physics step, some none.
void BM_DrivingFrame60Hz(benchmark::State& state) {
    EngineLevel level(true);
    for (auto _ : state)
        level.rig.w.world.Frame(1.0 / 60.0);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrivingFrame60Hz);

}  // namespace
