/*
 * Registers FailureReason by name and describes its Reason text as a field.
 */
#include "game/world/failure_reason.h"

namespace game {

void FailureReason::Describe(engine::TypeInfo<FailureReason>& t) {
    t.Field("Reason", &FailureReason::Reason);
}

namespace {
const bool registered = engine::RegisterComponent<FailureReason>("FailureReason");
}

}  // namespace game
