// One physics step of a hitched truck and trailer standing among 50 static bodies (standing, so that
// every step of every variant does the same work): through the engine, as the engine's Bullet world
// stepped directly, and as a Bullet world of the same bodies built by hand (Bullet's own vehicle,
// with the engine's raycaster). The engine's share is (engine step -
// same-world step) / same-world step. Each variant checks, before it is timed, that every wheel
// that should touch the ground does, and refuses to run otherwise. And a whole headless driving
// frame at 60 frames a second, driving a steady circle on the ground, checked as it goes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/vehicle_raycaster.h"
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
    engine::Trailer* trailer = nullptr;

    EngineLevel() {
        rig.Ground();
        for (int i = 0; i < kStaticBodies; ++i)
            rig.w.Box(rig.w.Object("Crate", StaticSpot(i)), {2, 2, 2});
        truck = rig.Truck();
        trailer = rig.MakeTrailer({0, 0, -6.1f});
        trailer->Truck = truck;
        rig.Seconds(1);
    }

    // Six truck wheels and the trailer's four road wheels on the ground, its legs up.
    [[nodiscard]] bool OnItsWheels() const {
        return trailer->Hitched && truck->WheelsOnGround == 6 && trailer->WheelsOnGround == 4;
    }
};

// Holds the truck at a walking pace on full lock: the lock narrows with speed, so a steady speed is
// what keeps the circle from opening into a spiral that leaves the ground.
constexpr float kCircleSpeed = 5;
constexpr float kCircleSteer = 0.6f;

void DriveCircle(engine::CarController& truck) {
    truck.Command = {truck.Speed < kCircleSpeed ? 0.4f : 0.0f, 0, kCircleSteer, false};
}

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
    // Bullet's default raycaster casts in group 1, which the still geometry's mask leaves out: its
    // wheels would see no ground. The engine's raycaster casts as the engine's wheels do: solids
    // only, in a group that both kinds of solid accept, passing through the other body of a hitched
    // pair, boxes met with an exact test.
    engine::detail::VehicleRaycaster raycaster{world};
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
        world.addRigidBody(body, mass > 0 ? kMoving : kStill,
                           mass > 0 ? kStill | kMoving | kRay : kMoving | kRay);
        return body;
    }

    // The engine's suspension: stiffness per kilogram, damping as a share of critical, travel,
    // grip, a force limit of four times the weight and the roll influence.
    static btRaycastVehicle::btVehicleTuning Tuning(float mass, int wheels) {
        btRaycastVehicle::btVehicleTuning tuning;
        const float critical = 2 * std::sqrt(30.0f / static_cast<float>(wheels));
        tuning.m_suspensionStiffness = 30;
        tuning.m_suspensionCompression = 0.4f * critical;
        tuning.m_suspensionDamping = 0.4f * critical * 1.5f;
        tuning.m_maxSuspensionTravelCm = 30;
        tuning.m_frictionSlip = 1;
        tuning.m_maxSuspensionForce = mass * 9.81f * 4;
        return tuning;
    }

    // Wheels: top of the suspension in the body's frame, its rest length, the radius. A landing
    // leg that is up has a ray of a centimetre, which the raycaster does not cast.
    struct WheelAt {
        btVector3 Top;
        float Rest = 0.4f;
        float Radius = 0.5f;
    };

    btRaycastVehicle* Vehicle(btRigidBody* body, float mass, const std::vector<WheelAt>& wheels,
                              int steered) {
        const btRaycastVehicle::btVehicleTuning tuning = Tuning(mass, static_cast<int>(wheels.size()));
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, body, &raycaster));
        btRaycastVehicle* v = vehicles.back().get();
        v->setCoordinateSystem(0, 1, 2);
        for (size_t i = 0; i < wheels.size(); ++i) {
            btWheelInfo& info =
                v->addWheel(wheels[i].Top, btVector3(0, -1, 0), btVector3(-1, 0, 0), wheels[i].Rest,
                            wheels[i].Radius, tuning, static_cast<int>(i) < steered);
            info.m_rollInfluence = 0.8f;
        }
        world.addAction(v);
        return v;
    }

    [[nodiscard]] int WheelsOnGround(int vehicle) const {
        int n = 0;
        const btRaycastVehicle& v = *vehicles[static_cast<size_t>(vehicle)];
        for (int i = 0; i < v.getNumWheels(); ++i)
            if (v.getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
        return n;
    }
    [[nodiscard]] bool OnItsWheels() const { return WheelsOnGround(0) == 6 && WheelsOnGround(1) == 4; }

    // Configured as the engine configures Bullet: still geometry never pairs with still geometry,
    // and its bounds are not recomputed every step.
    static constexpr int kStill = 1;
    static constexpr int kMoving = 2;
    static constexpr int kRay = 16;

    RawLevel() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 20;
        world.setForceUpdateAllAabbs(false);
        // Ground as a static body: Bullet's own raycaster sees rigid bodies only.
        Body(0, Box({600, 1, 600}), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        for (int i = 0; i < kStaticBodies; ++i) {
            const Vec3 p = StaticSpot(i);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(Box({2, 2, 2}));
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(object.get(), kStill, kMoving | kRay);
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
        // The rig's wheel centres, less the centre of mass, plus the rest length up to the top.
        Vehicle(truck, 8000,
                {{{-1, -0.4f, 2.2f}},
                 {{1, -0.4f, 2.2f}},
                 {{-1, -0.4f, -1.5f}},
                 {{1, -0.4f, -1.5f}},
                 {{-1, -0.4f, -2.8f}},
                 {{1, -0.4f, -2.8f}}},
                2);
        // Two axles and the two landing legs, up while hitched.
        Vehicle(trailer, 10000,
                {{{-1, -1.0f, -3.1f}},
                 {{1, -1.0f, -3.1f}},
                 {{-1, -1.0f, -4.4f}},
                 {{1, -1.0f, -4.4f}},
                 {{-1, -1.6f, 2.0f}, 0.001f, 0.01f},
                 {{1, -1.6f, 2.0f}, 0.001f, 0.01f}},
                0);
        raycaster.SetIgnored({truck, trailer});
        joint = std::make_unique<btGeneric6DofSpring2Constraint>(
            *truck, *trailer, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.1f, -2.0f)),
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.7f, 5.0f)), RO_YXZ);
        joint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint->setLinearUpperLimit(btVector3(0, 0, 0));
        joint->setAngularLowerLimit(btVector3(-0.2f, -1.6f, -0.05f));
        joint->setAngularUpperLimit(btVector3(0.2f, 1.6f, 0.05f));
        world.addConstraint(joint.get(), true);
        // Standing with its brakes on, as the engine's rig does: full service braking over the braked
        // wheels.
        for (int i = 0; i < 6; ++i)
            vehicles[0]->setBrake(80000.0f / 6 * 0.02f / 8000, i);
        for (int i = 0; i < 4; ++i)
            vehicles[1]->setBrake(90000.0f / 4 * 0.02f / 10000, i);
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
    EngineLevel level;
    if (!level.OnItsWheels()) return state.SkipWithError("the rig is not on its wheels");
    for (auto _ : state)
        level.rig.w.Step();  // one frame of exactly one physics step
}
BENCHMARK(BM_EnginePhysicsStep);

// The engine's own Bullet world stepped directly: the same bodies, shapes, wheels and joint, with
// none of the engine's work around the step (bringing Bullet in line with the scene, the fixed-step
// hooks, writing poses back, contact reports).
void BM_SameWorldBulletStep(benchmark::State& state) {
    EngineLevel level;
    if (!level.OnItsWheels()) return state.SkipWithError("the rig is not on its wheels");
    btDiscreteDynamicsWorld& world = level.rig.w.physics.NativeWorld();
    for (auto _ : state)
        world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_SameWorldBulletStep);

void BM_RawBulletStep(benchmark::State& state) {
    RawLevel level;
    if (!level.OnItsWheels()) return state.SkipWithError("the hand-built rig is not on its wheels");
    for (auto _ : state)
        level.world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_RawBulletStep);

// A whole headless frame at 60 frames a second: most frames hold one physics step, some none. The
// rig drives a steady circle; a frame with a wheel off the ground or the rig off the plain stops the
// run, so the figure is always that of a rig driving on the ground.
void BM_DrivingFrame60Hz(benchmark::State& state) {
    EngineLevel level;
    for (int i = 0; i < 180; ++i) {
        DriveCircle(*level.truck);
        level.rig.w.world.Frame(1.0 / 60.0);
    }
    for (auto _ : state) {
        DriveCircle(*level.truck);
        level.rig.w.world.Frame(1.0 / 60.0);
        const engine::Vec3 at = level.truck->Owner().Position();
        if (!level.OnItsWheels() || std::abs(at.x) > 250 || std::abs(at.z) > 250) {
            state.SkipWithError("the rig left the ground");
            break;
        }
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrivingFrame60Hz);

}  // namespace
