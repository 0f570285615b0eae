/*
 * Fetches a feed document over HTTP, draws one ad from it and fetches that ad's picture, once for
 * each of two feeds. Awake starts a load routine per feed; both run the same code, steered by a
 * Feed record of member pointers that says which fields to read and fill. A successful load starts
 * the picture routine by name, and that routine raises the feed's ready flag as its last step. The
 * widgets wait on this flag before they take the link and the sprite, so an early exit on any path
 * simply leaves it down.
 */
#include "game/promo/cross_promotion_manager.h"

#include <memory>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/net/http_await.h"
#include "engine/net/http_client.h"
#include "game/promo/house_ad_feed.h"

namespace game {
namespace {

// FeedLine("Icon", "Node Has No adimagelink") gives "Cross Promotion Icon Ad Node Has No
// adimagelink".
std::string FeedLine(const char* feedName, std::string_view rest) {
    return std::string("Cross Promotion ") + feedName + " Ad " + std::string(rest);
}

// Covers only the two error results; callers still test IsDone() and the content afterwards.
bool Failed(const engine::HttpRequest& request) {
    return request.Result() == engine::HttpResult::NetworkError ||
           request.Result() == engine::HttpResult::HttpError;
}

}  // namespace

// The values follow the declaration order of Feed's members. Both records are static because the
// shared routines hold them by reference across their waits.
const CrossPromotionManager::Feed CrossPromotionManager::kIconFeed{
    &CrossPromotionManager::IconAdXmlFileLink,
    &CrossPromotionManager::IsIconAdReadyToDisplay,
    &CrossPromotionManager::IconAdTexture,
    &CrossPromotionManager::IconAdStoreLink,
    "Icon",
    kDownloadIconAdImageCo,
};

const CrossPromotionManager::Feed CrossPromotionManager::kPopUpFeed{
    &CrossPromotionManager::PopUpAdXmlFileLink,
    &CrossPromotionManager::IsPopUpAdReadyToDisplay,
    &CrossPromotionManager::PopUpAdTexture,
    &CrossPromotionManager::PopUpAdStoreLink,
    "Full Screen",
    kDownloadPopUpAdImageCo,
};

// The manager that awakens first stays the instance, so ask only after the scene's own manager has
// had its Awake; the widgets ask from routines begun in Start.
CrossPromotionManager& CrossPromotionManager::Instance() {
    if (CrossPromotionManager* alive = instance.Get()) return *alive;
    engine::GameObject* object = engine::World::Current().CreateObject("CrossPromotionManager");
    // Its creation step runs inside AddComponent and makes it the instance.
    return *object->AddComponent<CrossPromotionManager>();
}

void CrossPromotionManager::Awake() {
    // The second test lets the registered manager itself pass; only a different one is a
    // duplicate.
    if (instance && instance != this) {
        engine::Destroy(&Owner());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&Owner());
    // The two feeds load independently, so a failure in one does not hold back the other.
    StartRoutine(kLoadIconAdXmlCo);
    StartRoutine(kLoadPopUpAdXmlCo);
}

engine::Routine CrossPromotionManager::LoadIconAdXmlCo() {
    return LoadAdXml(kIconFeed);
}
engine::Routine CrossPromotionManager::LoadPopUpAdXmlCo() {
    return LoadAdXml(kPopUpFeed);
}
// The link is taken by value and moved on, so the routine owns its text while it waits.
engine::Routine CrossPromotionManager::DownloadIconAdImageCo(std::string iconadimagelink) {
    return DownloadAdImage(kIconFeed, std::move(iconadimagelink));
}
engine::Routine CrossPromotionManager::DownloadPopUpAdImageCo(std::string fullscreenadimagelink) {
    return DownloadAdImage(kPopUpFeed, std::move(fullscreenadimagelink));
}

// The request lives in this frame: it is released when the routine ends on any path, or is stopped.
engine::Routine CrossPromotionManager::LoadAdXml(const Feed& feed) {
    const std::shared_ptr<engine::HttpRequest> request =
        engine::HttpClient::Current().GetText(this->*feed.XmlFileLink);
    co_await engine::Await(request);
    if (Failed(*request)) {
        engine::Log::Write(request->Error());
        co_return;
    }
    if (!request->IsDone()) {
        engine::Log::Write("Not Downloaded Yet");
        co_return;
    }
    if (request->Text().empty()) {
        engine::Log::Write("Xml Is Empty");
        co_return;
    }
    // Parsing is checked before the count, so a broken document and one without ads log different
    // lines.
    const HouseAdFeed document(request->Text());
    if (!document.Parsed()) {
        engine::Log::Write(FeedLine(feed.Name, "Xml File Does Not Parse: " + document.ParseError()));
        co_return;
    }
    if (document.AdCount() == 0) {
        engine::Log::Write(FeedLine(feed.Name, "Xml File Found But No Ad Node Found"));
        co_return;
    }
    // The count is at least 1 here. The index must stay below it: with 3 ads the draw has to be 0,
    // 1 or 2.
    const HouseAd ad =
        document.Ad(static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(document.AdCount()))));
    if (!ad.StoreLink) {
        engine::Log::Write(FeedLine(feed.Name, "Node Has No adstorelink"));
        co_return;
    }
    // Stored before the picture link is checked, so a link can be present while the feed is not
    // ready; readers must go by the flag.
    this->*feed.StoreLink = *ad.StoreLink;
    if (!ad.ImageLink) {
        engine::Log::Write(FeedLine(feed.Name, "Node Has No adimagelink"));
        co_return;
    }
    // The picture gets a routine of its own, so this one ends and lets go of the document's
    // request.
    StartRoutine(feed.PictureRoutine, engine::Arg::OfString(*ad.ImageLink));
}

engine::Routine CrossPromotionManager::DownloadAdImage(const Feed& feed, std::string imageLink) {
    const std::shared_ptr<engine::HttpRequest> request =
        engine::HttpClient::Current().GetPicture(std::move(imageLink));
    co_await engine::Await(request);
    if (Failed(*request)) {
        engine::Log::Write(request->Error());
        co_return;
    }
    // A request that is not done is passed over without a word.
    if (!request->IsDone()) co_return;
    if (!request->Picture()) {
        engine::Log::Write("Texture Not Found");
        co_return;
    }
    this->*feed.Texture = request->Picture();
    // Raised after the sprite is stored: a waiting widget copies link and sprite as soon as it
    // sees the flag.
    this->*feed.IsReady = true;
}

void CrossPromotionManager::Describe(engine::TypeInfo<CrossPromotionManager>& t) {
    // The textures are pictures made at run time; scene data has no way to fill them.
    t.Field("IconAdXmlFileLink", &CrossPromotionManager::IconAdXmlFileLink)
        .Field("IsIconAdReadyToDisplay", &CrossPromotionManager::IsIconAdReadyToDisplay)
        .Field("IconAdStoreLink", &CrossPromotionManager::IconAdStoreLink)
        .Field("PopUpAdXmlFileLink", &CrossPromotionManager::PopUpAdXmlFileLink)
        .Field("IsPopUpAdReadyToDisplay", &CrossPromotionManager::IsPopUpAdReadyToDisplay)
        .Field("PopUpAdStoreLink", &CrossPromotionManager::PopUpAdStoreLink)
        .Static("instance", &instance)
        .Method("IsIconAdReady", &CrossPromotionManager::IsIconAdReady)
        .Method("GetIconAdImage", &CrossPromotionManager::GetIconAdImage)
        .Method("GetIconAdStoreLink", &CrossPromotionManager::GetIconAdStoreLink)
        .Method("IsPopUpAdReady", &CrossPromotionManager::IsPopUpAdReady)
        .Method("GetPopUpAdImage", &CrossPromotionManager::GetPopUpAdImage)
        .Method("GetPopUpAdStoreLink", &CrossPromotionManager::GetPopUpAdStoreLink);
    // StartRoutine finds routines by these names, so one left out here could not be started.
    t.Routine(kLoadIconAdXmlCo, &CrossPromotionManager::LoadIconAdXmlCo)
        .Routine(kLoadPopUpAdXmlCo, &CrossPromotionManager::LoadPopUpAdXmlCo)
        .Routine(kDownloadIconAdImageCo, &CrossPromotionManager::DownloadIconAdImageCo)
        .Routine(kDownloadPopUpAdImageCo, &CrossPromotionManager::DownloadPopUpAdImageCo);
}

namespace {
const bool registered = engine::RegisterComponent<CrossPromotionManager>("CrossPromotionManager");
}

}  // namespace game
