#pragma once

// A small world with physics for the physics and vehicle tests: one empty scene, a frame of
// exactly one physics step, and a probe component that records the contact reports it receives.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

// Records every report as "kind:OtherObject@step".
class ContactProbe : public engine::Component {
public:
    std::vector<std::string> Events;
    // Optional reaction: switch this collider off when the first entry arrives.
    engine::Collider* SwitchOffOnEnter = nullptr;
    // Or destroy this object at its first stay.
    bool DestroyOnStay = false;

    void OnTriggerEnter(engine::Collider& other) override {
        Record("enter", other);
        if (SwitchOffOnEnter) SwitchOffOnEnter->SetEnabled(false);
    }
    void OnTriggerStay(engine::Collider& other) override {
        Record("stay", other);
        if (DestroyOnStay) engine::Destroy(&Owner());
    }
    void OnTriggerExit(engine::Collider& other) override { Record("exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { Record("hit", *c.Other); }

    [[nodiscard]] int Count(const std::string& kind) const {
        int n = 0;
        for (const std::string& e : Events)
            if (e.rfind(kind + ":", 0) == 0) ++n;
        return n;
    }

    static void Describe(engine::TypeInfo<ContactProbe>&) {}

private:
    void Record(const char* kind, engine::Collider& other) {
        const auto step = engine::PhysicsSystem::Current()->StepCount();
        Events.push_back(std::string(kind) + ":" + other.Owner().Name + "@" + std::to_string(step));
    }
};

inline const bool kProbeRegistered = engine::RegisterComponent<ContactProbe>("ContactProbe");

inline constexpr double kStep = 0.02;

struct TestWorld {
    engine::World world;
    engine::PhysicsSystem physics{world};

    TestWorld() { world.ActivateScene(std::make_unique<engine::Scene>("PhysicsTest", 0)); }

    // One frame of exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.Frame(kStep);
    }

    engine::GameObject* Object(const std::string& name, engine::Vec3 position,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateObject(name, parent);
        o->SetPosition(position);
        return o;
    }

    engine::BoxCollider* Box(engine::GameObject* o, engine::Vec3 size, bool trigger = false) {
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->Size = size;
        box->IsTrigger = trigger;
        return box;
    }

    engine::SphereCollider* Sphere(engine::GameObject* o, float radius) {
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->Radius = radius;
        return sphere;
    }

    engine::Rigidbody* Body(engine::GameObject* o, float mass, bool gravity = true) {
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->Mass = mass;
        body->UseGravity = gravity;
        return body;
    }

    ContactProbe* Probe(engine::GameObject* o) { return o->AddComponent<ContactProbe>(); }
};

}  // namespace physics_test
