/*
 * Registers the script-only component types under the names that scripts use.
 */
#include "engine/scenario/scenario_components.h"

#include "engine/core/type_registry.h"
#include "engine/scenario/scenario_contact_counter.h"
#include "engine/scenario/scenario_probe.h"

namespace engine {

void RegisterScenarioComponents() {
    // A function-local static is initialised once, on the first call, so later calls skip both.
    static const bool registered = RegisterComponent<ScenarioProbe>("ScenarioProbe") &&
                                   RegisterComponent<ScenarioContactCounter>("ScenarioContactCounter");
    (void)registered;
}

}  // namespace engine
