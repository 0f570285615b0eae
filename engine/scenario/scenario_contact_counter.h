#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// Test support, not game code: counts the contact reports that reach its object, for scripts to
// read. With OtherTag set, only reports whose other collider's object carries that tag count.
class ScenarioContactCounter : public Component {
public:
    std::string OtherTag;
    int Enters = 0;
    int Stays = 0;
    int Exits = 0;
    int Collisions = 0;
    std::string LastOther;  // the other object's name in the last counted report

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Describe(TypeInfo<ScenarioContactCounter>& t);

private:
    bool Counts(const GameObject& other);
};

}  // namespace engine
