#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/texture.h"
#include "engine/routine/routine.h"

namespace game {

// The house-ad feeds: the maker's ads for its other apps, one feed for the menu's icon and one for
// its pop-up. Once per run each feed's document is downloaded, one of its ads is drawn at random,
// and that ad's picture is downloaded; then the feed is ready. A feed that fails stays not ready for
// the run (no retry) and its widget never shows. The single instance survives scene changes; a copy
// brought by a later load of the menu removes itself before it downloads anything.
class CrossPromotionManager : public engine::Component {
public:
    // The names its routines are registered and started by, written once.
    static constexpr const char* kLoadIconAdXmlCo = "LoadIconAdXmlCo";
    static constexpr const char* kLoadPopUpAdXmlCo = "LoadPopUpAdXmlCo";
    static constexpr const char* kDownloadIconAdImageCo = "DownloadIconAdImageCo";
    static constexpr const char* kDownloadPopUpAdImageCo = "DownloadPopUpAdImageCo";

    std::string IconAdXmlFileLink;
    bool IsIconAdReadyToDisplay = false;
    engine::Sprite IconAdTexture;
    // Kept exactly as the feed wrote it; the link opener checks it when the player clicks.
    std::string IconAdStoreLink;
    std::string PopUpAdXmlFileLink;
    bool IsPopUpAdReadyToDisplay = false;
    engine::Sprite PopUpAdTexture;
    std::string PopUpAdStoreLink;

    // The single manager; one without links is made on a new object "CrossPromotionManager" when
    // none is alive.
    static CrossPromotionManager& Instance();

    void Awake() override;

    [[nodiscard]] bool IsIconAdReady() const noexcept { return IsIconAdReadyToDisplay; }
    [[nodiscard]] const engine::Sprite& GetIconAdImage() const noexcept { return IconAdTexture; }
    [[nodiscard]] const std::string& GetIconAdStoreLink() const noexcept { return IconAdStoreLink; }
    [[nodiscard]] bool IsPopUpAdReady() const noexcept { return IsPopUpAdReadyToDisplay; }
    [[nodiscard]] const engine::Sprite& GetPopUpAdImage() const noexcept { return PopUpAdTexture; }
    [[nodiscard]] const std::string& GetPopUpAdStoreLink() const noexcept { return PopUpAdStoreLink; }

    static void Describe(engine::TypeInfo<CrossPromotionManager>& t);

private:
    // Where one feed keeps its state, and the words of its log lines.
    struct Feed {
        std::string CrossPromotionManager::*XmlFileLink;
        bool CrossPromotionManager::*IsReady;
        engine::Sprite CrossPromotionManager::*Texture;
        std::string CrossPromotionManager::*StoreLink;
        const char* Name;            // as the feed's log lines call it
        const char* PictureRoutine;  // started with the chosen ad's picture link
    };
    static const Feed kIconFeed;
    static const Feed kPopUpFeed;

    engine::Routine LoadIconAdXmlCo();
    engine::Routine LoadPopUpAdXmlCo();
    engine::Routine DownloadIconAdImageCo(std::string iconadimagelink);
    engine::Routine DownloadPopUpAdImageCo(std::string fullscreenadimagelink);

    engine::Routine LoadAdXml(const Feed& feed);
    engine::Routine DownloadAdImage(const Feed& feed, std::string imageLink);

    static inline engine::Ref<CrossPromotionManager> instance;
};

}  // namespace game
