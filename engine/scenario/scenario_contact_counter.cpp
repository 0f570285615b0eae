/*
 * Counts contact reports by kind in public fields, which Describe publishes by name, each report
 * first passing the tag filter in Counts.
 */
#include "engine/scenario/scenario_contact_counter.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

void ScenarioContactCounter::Describe(TypeInfo<ScenarioContactCounter>& t) {
    t.Field("OtherTag", &ScenarioContactCounter::OtherTag)
        .Field("Enters", &ScenarioContactCounter::Enters)
        .Field("Stays", &ScenarioContactCounter::Stays)
        .Field("Exits", &ScenarioContactCounter::Exits)
        .Field("Collisions", &ScenarioContactCounter::Collisions)
        .Field("LastOther", &ScenarioContactCounter::LastOther);
}

// Has a side effect: a report that passes also sets LastOther, so call it once per report. An
// empty OtherTag lets every object through.
bool ScenarioContactCounter::Counts(const GameObject& other) {
    if (!OtherTag.empty() && !other.CompareTag(OtherTag)) return false;
    LastOther = other.Name;
    return true;
}

void ScenarioContactCounter::OnTriggerEnter(Collider& other) {
    if (Counts(other.Owner())) ++Enters;
}

void ScenarioContactCounter::OnTriggerStay(Collider& other) {
    if (Counts(other.Owner())) ++Stays;
}

void ScenarioContactCounter::OnTriggerExit(Collider& other) {
    if (Counts(other.Owner())) ++Exits;
}

void ScenarioContactCounter::OnCollisionEnter(const Collision& collision) {
    // A collision may come without an other object; the null test must precede the dereference,
    // and such a report is not counted.
    if (collision.OtherObject && Counts(*collision.OtherObject)) ++Collisions;
}

}  // namespace engine
