#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/widgets.h"

namespace game {

// The small house-ad icon of the menu. Invisible and not clickable until the icon feed is ready, then
// it shows the ad's picture by itself; a click opens the advertised app's store page and removes the
// icon for the life of its scene. Its button and image are the ones on its own object.
class CPIconAd : public engine::Component {
public:
    // The names its routines are registered and started by, written once.
    static constexpr const char* kCheckForIconAdCo = "CheckForIconAdCo";

    engine::Ref<engine::Button> AdButton;
    engine::Ref<engine::Image> AdImage;
    std::string AdStoreLink;

    void Awake() override;
    void Start() override;

    // Bound to AdButton.
    void OnAdClick();
    engine::Routine CheckForIconAdCo();

    static void Describe(engine::TypeInfo<CPIconAd>& t);
};

}  // namespace game
