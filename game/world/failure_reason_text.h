#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "game/world/level_failure.h"

namespace game {

class PlayHandler;

// The failed panel's line that says why the level failed, on the Text of its own object: the words
// of the object that failed it (FailureReason) where it has them, else the words for its kind of
// failure, which the scene gives. Written once, when the panel first shows with a failure noted.
class FailureReasonText : public engine::Component {
public:
    std::string FailureZone;
    std::string Obstacle;
    std::string CargoDropped;
    std::string Fallen;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeInfo<FailureReasonText>& t);

private:
    [[nodiscard]] const std::string& WordsFor(FailureCause cause) const;

    engine::Ref<PlayHandler> handler_;
    bool written_ = false;
};

}  // namespace game
