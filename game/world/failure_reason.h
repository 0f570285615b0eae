#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// On an object that fails a level when touched (a pond, a drop-off, a parked car): the plain words
// the failed panel gives for it, in place of the words for its kind of failure.
class FailureReason : public engine::Component {
public:
    std::string Reason;

    static void Describe(engine::TypeInfo<FailureReason>& t);
};

}  // namespace game
