#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/widgets.h"

namespace game {

// The full-screen house-ad pop-up of the menu. It takes the pop-up feed's ad as soon as the feed is
// ready but shows only when the menu opens it. It may hold its close control back for a countdown;
// a click on the picture opens the store page at any time.
class CPPopUpAd : public engine::Component {
public:
    // The names its routines are registered and started by, written once.
    static constexpr const char* kCheckForPopUpAdCo = "CheckForPopUpAdCo";
    static constexpr const char* kCountDownCo = "CountDownCo";

    engine::Ref<engine::Image> BgImage;
    engine::Ref<engine::GameObject> AdHolder;
    engine::Ref<engine::Image> AdImage;
    std::string AdStoreLink;
    bool IsWaitForCountDownToCloseAd = false;
    // Seconds; the countdown uses it up, so a second opening finds it at 0 or below.
    float CountDownTime = 3;
    engine::Ref<engine::GameObject> CloseIcon;
    engine::Ref<engine::GameObject> CountDownText;
    bool IsClickableNow = false;
    bool IsAdLoaded = false;

    void Awake() override;
    void Start() override;

    // The menu calls it only once IsAdLoaded is true.
    void OpenPopUpAd();
    // Bound to the picture.
    void OnAdClick();
    // Bound to the close control; does nothing until the countdown has freed it.
    void OnAdClose();

    engine::Routine CheckForPopUpAdCo();
    engine::Routine CountDownCo();

    // How the countdown writes its seconds: at most 7 significant digits, no trailing zeros.
    [[nodiscard]] static std::string FormatSeconds(float seconds);

    static void Describe(engine::TypeInfo<CPPopUpAd>& t);

private:
    void ShowCloseControl();
    void Hide();
};

}  // namespace game
