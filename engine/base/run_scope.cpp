/*
 * Runs the registered resets as a run begins; their function-local list exists however early a
 * static initialiser registers.
 */
#include "engine/base/run_scope.h"

namespace engine {
namespace {

std::vector<void (*)()>& StartResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

RunScope::RunScope() {
    for (void (*reset)() : StartResets())
        reset();
}

bool RunScope::ResetAtStart(void (*reset)()) {
    StartResets().push_back(reset);
    return true;
}

}  // namespace engine
