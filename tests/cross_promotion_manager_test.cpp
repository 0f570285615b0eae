#include "game/promo/cross_promotion_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/link_opener.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/net/http_test_server.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "game/menu/main_ui.h"
#include "game/promo/cp_icon_ad.h"
#include "game/promo/cp_pop_up_ad.h"
#include "game/state/game_state.h"
#include "tests/scene_test_files.h"
#include "tests/test_pictures.h"

namespace {

using game::CPIconAd;
using game::CPPopUpAd;
using game::CrossPromotionManager;
using game::MainUI;

constexpr double kFrame = 1.0 / 60.0;

std::string Picture() {
    return test_pictures::Png(4, 2, 3, std::vector<std::uint8_t>(4 * 2 * 3, 200));
}

std::string AdXml(const std::string& storeLink, const std::string& imageLink) {
    return "<ad><adstorelink>" + storeLink + "</adstorelink><adimagelink>" + imageLink +
           "</adimagelink></ad>";
}

// A run of the app with a feed server: the feeds are downloaded for real from 127.0.0.1.
class CrossPromotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetGameState();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::LinkOpener::SetMode(engine::LinkOpener::Mode::Record);
        engine::LinkOpener::Clear();
        NewRun();
        server.Route("/pictures/a.png", 200, Picture(), "image/png");
        server.Route("/pictures/b.png", 200, Picture(), "image/png");
    }

    // A fresh app start: new world and platform, game state at its start values.
    void NewRun() {
        platform.reset();
        world.reset();
        game::ResetGameState();
        world = std::make_unique<engine::World>();
        world->Store().OpenInMemory();
        world->SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
        platform = std::make_unique<engine::Platform>(*world);
    }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    void PointFeedsAt(const std::string& iconPath, const std::string& popUpPath) {
        world->AddOverride({"CrossPromotionManager", "IconAdXmlFileLink", Url(iconPath)});
        world->AddOverride({"CrossPromotionManager", "PopUpAdXmlFileLink", Url(popUpPath)});
    }

    // Runs frames until `done` holds; the wall-clock bound only keeps a broken build from hanging.
    bool RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            world->Frame(kFrame);
            if (platform->Http().ActiveCount() > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            world->Frame(kFrame);
    }
    bool FeedsSettled() const {
        CrossPromotionManager* manager = world->FindObjectOfType<CrossPromotionManager>();
        return manager && manager->RunningRoutines("LoadIconAdXmlCo") == 0 &&
               manager->RunningRoutines("LoadPopUpAdXmlCo") == 0 &&
               manager->RunningRoutines("DownloadIconAdImageCo") == 0 &&
               manager->RunningRoutines("DownloadPopUpAdImageCo") == 0;
    }
    template <class T>
    T& Find() const {
        T* found = world->FindObjectOfType<T>();
        if (!found) throw std::logic_error("component not in the scene");
        return *found;
    }

    engine::HttpTestServer server;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Platform> platform;
    testing_support::SceneDir scenes;
};

// A scene with the manager alone.
constexpr const char* kManagerScene =
    R"({ "objects": [ { "name": "Feeds", "components": [ { "type": "CrossPromotionManager" } ] } ] })";

struct DrawCase {
    const char* Name;
    std::string Document;
};

class CrossPromotionDrawTest : public CrossPromotionTest, public ::testing::WithParamInterface<DrawCase> {};

// Each of three ads is drawn about a third of the time, wherever it sits in the document, and the
// two feeds draw on their own even from one document.
TEST_P(CrossPromotionDrawTest, EachAdIsDrawnAboutAThirdOfTheTime) {
    server.Route("/feed.xml", 200,
                 engine::HttpTestServer::ExpandBaseUrl(GetParam().Document, server.BaseUrl()),
                 "application/xml");
    const std::string scene = scenes.Write("Feeds.json", kManagerScene);
    engine::Random::Seed(20261223);

    constexpr int kRuns = 150;
    std::map<std::string, int> drawn;
    int different = 0;
    for (int run = 0; run < kRuns; ++run) {
        NewRun();
        PointFeedsAt("/feed.xml", "/feed.xml");
        world->LoadSceneNow(scene);
        ASSERT_TRUE(RunUntil([&] { return FeedsSettled(); }));
        const CrossPromotionManager& manager = Find<CrossPromotionManager>();
        ASSERT_TRUE(manager.IsIconAdReady());
        ASSERT_TRUE(manager.IsPopUpAdReady());
        ++drawn[manager.IconAdStoreLink];
        ++drawn[manager.PopUpAdStoreLink];
        if (manager.IconAdStoreLink != manager.PopUpAdStoreLink) ++different;
    }
    ASSERT_EQ(drawn.size(), 3u) << "every ad and nothing else";
    // 300 draws: a third is 100, and 65 to 135 is more than five standard deviations either way.
    for (const auto& [link, count] : drawn) {
        EXPECT_GT(count, 65) << link;
        EXPECT_LT(count, 135) << link;
    }
    // Independent draws differ two times in three.
    EXPECT_GT(different, 60);
}

std::string FlatDocument(const std::string& picture) {
    return "<ads>" + AdXml("https://example.com/one", picture) + AdXml("https://example.com/two", picture) +
           AdXml("https://example.com/three", picture) + "</ads>";
}

// The same three ads at depths 1, 3 and inside another ad.
std::string NestedDocument(const std::string& picture) {
    return "<feed><ad><adstorelink>https://example.com/one</adstorelink><adimagelink>" + picture +
           "</adimagelink>" + AdXml("https://example.com/two", picture) + "</ad><group><more>" +
           AdXml("https://example.com/three", picture) + "</more></group></feed>";
}

// The server's address is known once the fixture runs: "${HTTP}" is replaced then.
INSTANTIATE_TEST_SUITE_P(Documents, CrossPromotionDrawTest,
                         ::testing::Values(DrawCase{"Flat", FlatDocument("${HTTP}/pictures/a.png")},
                                           DrawCase{"Nested", NestedDocument("${HTTP}/pictures/a.png")}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The menu scene with its icon and pop-up, fed by the test server.
class HouseAdMenuTest : public CrossPromotionTest {
protected:
    void SetUp() override {
        CrossPromotionTest::SetUp();
        server.Route("/icon.xml", 200,
                     "<ads>" + AdXml("https://example.com/icon-app", Url("/pictures/a.png")) + "</ads>");
        server.Route("/popup.xml", 200,
                     "<ads>" + AdXml("https://example.com/popup-app", Url("/pictures/b.png")) + "</ads>");
        PointFeedsAt("/icon.xml", "/popup.xml");
        world->LoadSceneNow("MainMenu");
        ASSERT_TRUE(RunUntil([&] { return FeedsSettled(); }));
        world->Frame(kFrame);
    }

    // Leaves the menu for a driving scene and comes back, as a level does. The driving scene's
    // creation clears the once-per-visit flag of the house-ad offer.
    void DriveAndReturn() {
        world->LoadSceneNow(scenes.Write("Driving.json", R"({ "objects": [ { "name": "Level" } ] })"));
        MainUI::ISAd = false;
        world->Frame(kFrame);
        world->LoadScene("MainMenu");
        world->Frame(kFrame);  // the menu is built at the end of this frame
        world->Frame(kFrame);  // and has its first frame here
    }
};

TEST_F(HouseAdMenuTest, ClickedIconComesBackWithTheSameAdWhenTheMenuIsLoadedAgain) {
    CPIconAd& icon = Find<CPIconAd>();
    ASSERT_TRUE(icon.AdImage->Enabled());
    icon.OnAdClick();
    EXPECT_EQ(engine::LinkOpener::Opened(), std::vector<std::string>{"https://example.com/icon-app"});
    EXPECT_FALSE(icon.Owner().ActiveSelf());

    DriveAndReturn();

    // One manager for the run: the copy the menu brought again removed itself before downloading.
    EXPECT_EQ(server.RequestCount("/icon.xml"), 1);
    EXPECT_EQ(server.RequestCount("/popup.xml"), 1);
    int managers = 0;
    for (const engine::Component* c : world->AllComponents())
        if (c && dynamic_cast<const CrossPromotionManager*>(c)) ++managers;
    EXPECT_EQ(managers, 1);
    // The new icon found the feed ready at its first test.
    CPIconAd& again = Find<CPIconAd>();
    EXPECT_NE(&again, &icon);
    EXPECT_TRUE(again.Owner().ActiveSelf());
    EXPECT_TRUE(again.AdImage->Enabled());
    EXPECT_TRUE(again.AdButton->Enabled());
    EXPECT_EQ(again.AdStoreLink, "https://example.com/icon-app");
    EXPECT_TRUE(Find<CPPopUpAd>().IsAdLoaded);
}

TEST_F(HouseAdMenuTest, OfferComesOncePerVisitAndAgainAfterALevel) {
    MainUI& menu = Find<MainUI>();
    menu.OnButtonClick("OnMainPlayButton");
    menu.OnButtonClick("OnBackButtonTruck");
    menu.OnButtonClick("OnMainPlayButton");
    EXPECT_TRUE(MainUI::ISAd);
    RunFor(1.1);
    CPPopUpAd& popUp = Find<CPPopUpAd>();
    EXPECT_TRUE(popUp.AdHolder->ActiveSelf());
    // Closing and pressing play again in the same visit brings nothing.
    RunFor(3.1);
    popUp.OnAdClose();
    ASSERT_FALSE(popUp.AdHolder->ActiveSelf());
    menu.OnButtonClick("OnBackButtonTruck");
    menu.OnButtonClick("OnMainPlayButton");
    EXPECT_FALSE(menu.IsInvoking("OnCrossPermotionAd"));

    DriveAndReturn();
    Find<MainUI>().OnButtonClick("OnMainPlayButton");
    EXPECT_TRUE(Find<MainUI>().IsInvoking("OnCrossPermotionAd"));
    RunFor(1.1);
    EXPECT_TRUE(Find<CPPopUpAd>().AdHolder->ActiveSelf());
}

TEST_F(HouseAdMenuTest, CountdownRunsInRealTimeWhateverTheGameTimeScale) {
    CPPopUpAd& popUp = Find<CPPopUpAd>();
    popUp.OpenPopUpAd();
    engine::Time::SetTimeScale(0.01f);
    const auto text = [&] { return popUp.CountDownText->GetComponent<engine::Text>()->Value; };
    EXPECT_EQ(text(), "3");
    RunFor(1.05);
    EXPECT_EQ(text(), "2");
    RunFor(2.0);
    EXPECT_TRUE(popUp.IsClickableNow);
    EXPECT_TRUE(popUp.CloseIcon->ActiveSelf());
}

TEST_F(CrossPromotionTest, DestroyingTheManagerReleasesItsPendingRequests) {
    server.Route("/slow.xml", 200, "<ads/>");
    server.Delay("/slow.xml", 30);
    PointFeedsAt("/slow.xml", "/slow.xml");
    world->LoadSceneNow(scenes.Write("Feeds.json", kManagerScene));
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/slow.xml") == 2; }));
    ASSERT_EQ(platform->Http().ActiveCount(), 2u);
    engine::Destroy(&Find<CrossPromotionManager>().Owner());
    world->Frame(kFrame);
    EXPECT_EQ(platform->Http().ActiveCount(), 0u);
}

TEST_F(CrossPromotionTest, UnreachableServerLogsOneLineAndLeavesTheFeedNotReady) {
    std::string closed;
    {
        engine::HttpTestServer gone;
        closed = gone.BaseUrl() + "/feed.xml";
    }
    world->AddOverride({"CrossPromotionManager", "IconAdXmlFileLink", closed});
    world->AddOverride({"CrossPromotionManager", "PopUpAdXmlFileLink", closed});
    world->LoadSceneNow(scenes.Write("Feeds.json", kManagerScene));
    ASSERT_TRUE(RunUntil([&] { return FeedsSettled(); }));
    EXPECT_EQ(engine::Log::Lines().size(), 2u);
    EXPECT_FALSE(Find<CrossPromotionManager>().IsIconAdReady());
    EXPECT_FALSE(Find<CrossPromotionManager>().IsPopUpAdReady());
}

// Widgets in a scene without a manager make one, without links: it never gets ready.
TEST_F(CrossPromotionTest, WidgetsWithoutAManagerGetOneWithoutLinksAndStayHidden) {
    world->LoadSceneNow(scenes.Write("Icon.json", R"({ "objects": [ { "name": "Canvas",
        "components": [ { "type": "Canvas" } ], "children": [ { "name": "Icon", "components": [
        { "type": "RectTransform", "X": 0, "Y": 0, "Width": 100, "Height": 100 }, { "type": "Image" },
        { "type": "Button" }, { "type": "CPIconAd" } ] } ] } ] })"));
    RunFor(0.5);
    const CrossPromotionManager& manager = CrossPromotionManager::Instance();
    EXPECT_EQ(manager.Owner().Name, "CrossPromotionManager");
    EXPECT_EQ(manager.IconAdXmlFileLink, "");
    EXPECT_EQ(engine::Log::Count("Link refused: empty link"), 2);
    EXPECT_FALSE(Find<CPIconAd>().AdImage->Enabled());
    EXPECT_EQ(&CrossPromotionManager::Instance(), &manager);
}

// A hostile feed server: every way a server (or whoever answers in its place) can misbehave,
// while the menu runs with both feeds. Each case must end with the feeds settled, nothing opened
// that is not a web or store page, and no frame held up by the network or by a picture.
struct HostileCase {
    const char* Name;
    // Sets up the server's answers for "/icon.xml" and "/popup.xml" (and what they point at).
    std::function<void(engine::HttpTestServer&)> Serve;
    bool FeedsMayBeReady = false;  // the documents are good and only the store links are hostile
};

std::string RepeatedEntities(int levels) {
    // The classic entity bomb: each entity ten of the one before it.
    std::string doc = "<?xml version=\"1.0\"?><!DOCTYPE ads [<!ENTITY e0 \"lol\">";
    for (int level = 1; level <= levels; ++level) {
        doc += "<!ENTITY e" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            doc += "&e" + std::to_string(level - 1) + ";";
        doc += "\">";
    }
    return doc + "]><ads><ad><adstorelink>&e" + std::to_string(levels) + ";</adstorelink><adimagelink>&e" +
           std::to_string(levels) + ";</adimagelink></ad></ads>";
}

std::string NoisyPicture(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint32_t state = 99;
    for (auto& byte : pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return test_pictures::Png(width, height, 3, pixels);
}

void ServeBoth(engine::HttpTestServer& server, const engine::HttpTestServer::Response& response) {
    server.Route("/icon.xml", response);
    server.Route("/popup.xml", response);
}

void ServeBoth(engine::HttpTestServer& server, int status, const std::string& body) {
    server.Route("/icon.xml", status, body, "application/xml");
    server.Route("/popup.xml", status, body, "application/xml");
}

// Both feeds name one ad with this store link and this picture.
void ServeAd(engine::HttpTestServer& server, const std::string& storeLink, const std::string& imageLink) {
    ServeBoth(server, 200, "<ads>" + AdXml(storeLink, imageLink) + "</ads>");
}

engine::HttpTestServer::Response Redirect(const std::string& location) {
    engine::HttpTestServer::Response response;
    response.Status = 302;
    response.Location = location;
    return response;
}

const std::vector<HostileCase>& HostileCases() {
    using Server = engine::HttpTestServer;
    static const std::vector<HostileCase> cases = {
        {"not found", [](Server& s) { ServeBoth(s, 404, "<ads/>"); }},
        {"server error with a huge page", [](Server& s) { ServeBoth(s, 500, std::string(8 << 20, 'e')); }},
        {"status out of range", [](Server& s) { ServeBoth(s, 999, "<ads/>"); }},
        {"drip",
         [](Server& s) {
             Server::Response drip;
             drip.Body = "<ads>" + AdXml("https://example.com/a", "x") + "</ads>";
             drip.DripBytes = 1;
             drip.DripSeconds = 0.3;
             ServeBoth(s, drip);
         }},
        {"answer held back",
         [](Server& s) {
             ServeBoth(s, 200, "<ads/>");
             s.Delay("/icon.xml", 30);
             s.Delay("/popup.xml", 30);
         }},
        {"huge body, declared", [](Server& s) { ServeBoth(s, 200, std::string(64 << 20, '<')); }},
        {"huge body, undeclared",
         [](Server& s) {
             Server::Response huge;
             huge.Body = std::string(64 << 20, ' ');
             huge.SendLength = false;
             ServeBoth(s, huge);
         }},
        {"redirect loop",
         [](Server& s) {
             s.Route("/icon.xml", Redirect(s.BaseUrl() + "/popup.xml"));
             s.Route("/popup.xml", Redirect(s.BaseUrl() + "/icon.xml"));
         }},
        {"redirect to a file", [](Server& s) { ServeBoth(s, Redirect("file:///etc/passwd")); }},
        {"redirect to other schemes",
         [](Server& s) {
             s.Route("/icon.xml", Redirect("ftp://127.0.0.1:" + std::to_string(s.Port()) + "/icon.xml"));
             s.Route("/popup.xml", Redirect("gopher://127.0.0.1:" + std::to_string(s.Port()) + "/x"));
         }},
        {"entity bomb", [](Server& s) { ServeBoth(s, 200, RepeatedEntities(9)); }},
        {"external entity",
         [](Server& s) {
             ServeBoth(s, 200,
                       "<?xml version=\"1.0\"?><!DOCTYPE ads [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                       "<ads><ad><adstorelink>&x;</adstorelink><adimagelink>&x;</adimagelink></ad></ads>");
         }},
        {"deep nesting",
         [](Server& s) {
             std::string doc;
             for (int i = 0; i < 100000; ++i)
                 doc += "<ad>";
             ServeBoth(s, 200, doc);
         }},
        {"binary garbage",
         [](Server& s) {
             std::string garbage(4096, '\0');
             for (std::size_t i = 0; i < garbage.size(); ++i)
                 garbage[i] = static_cast<char>((i * 131) & 0xff);
             ServeBoth(s, 200, garbage);
         }},
        {"picture bomb: small file, 4096 x 4096",
         [](Server& s) {
             s.Route("/bomb.png", 200,
                     test_pictures::Png(4096, 4096, 1, std::vector<std::uint8_t>(4096 * 4096, 3)),
                     "image/png");
             ServeAd(s, "https://example.com/a", s.BaseUrl() + "/bomb.png");
         }},
        {"picture bomb: header of 60000 x 60000",
         [](Server& s) {
             s.Route("/bomb.png", 200, test_pictures::PngHeaderOnly(60000, 60000), "image/png");
             ServeAd(s, "https://example.com/a", s.BaseUrl() + "/bomb.png");
         }},
        {"largest picture that may show",
         [](Server& s) {
             // Under the 8 MB download limit, so it must decode and show.
             s.Route("/big.png", 200, NoisyPicture(1500, 1500), "image/png");
             ServeAd(s, "https://example.com/a", s.BaseUrl() + "/big.png");
         },
         true},
        {"picture that is a web page",
         [](Server& s) {
             s.Route("/page.png", 200, "<html>hello</html>", "image/png");
             ServeAd(s, "https://example.com/a", s.BaseUrl() + "/page.png");
         }},
        {"picture redirected to a file",
         [](Server& s) {
             s.Route("/moved.png", Redirect("file:///etc/passwd"));
             ServeAd(s, "https://example.com/a", s.BaseUrl() + "/moved.png");
         }},
        {"picture links outside the web",
         [](Server& s) {
             s.Route("/icon.xml", 200,
                     "<ads>" + AdXml("https://example.com/a", "file:///etc/passwd") + "</ads>");
             s.Route("/popup.xml", 200,
                     "<ads>" + AdXml("https://example.com/a", "javascript:alert(1)") + "</ads>");
         }},
    };
    return cases;
}

// Store links that must never be opened, each served as the one ad of both feeds.
const std::vector<std::string>& HostileLinks() {
    static const std::vector<std::string> links = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "https:///etc/passwd",
        "-https://example.com",
        "https://example.com/a\xc2\xa0/b",
        "https://example.com/\xe2\x80\xaegpj.exe",
        "https://exa\xe2\x80\x8bmple.com/",
        "https://example.com/\x1b[2J",
        "intent://scan/#Intent;scheme=zxing;end",
        "",
    };
    return links;
}

class HostileFeedServerTest : public CrossPromotionTest {
protected:
    // Runs the menu with both feeds at the server until they settle, keeping the longest frame. Its
    // own client stands in for the platform's with limits short enough for a test, and is polled
    // at each frame's start as the platform's is.
    void RunMenu(const std::string& label) {
        engine::HttpClientOptions options;
        options.MaxTransferSeconds = 3;
        options.LowSpeedSeconds = 2;
        engine::HttpClient client(options);
        PointFeedsAt("/icon.xml", "/popup.xml");
        world->LoadSceneNow("MainMenu");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!FeedsSettled() || client.ActiveCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << label << ": the feeds never settled";
            const auto before = std::chrono::steady_clock::now();
            client.Poll();
            world->Frame(kFrame);
            const double frame =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
            if (frame > longestFrame) {
                longestFrame = frame;
                longestCase = label;
            }
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        world->Frame(kFrame);
        // A click on each widget, whatever it shows: only a checked web or store link may open.
        Find<CPIconAd>().OnAdClick();
        Find<CPPopUpAd>().OnAdClick();
        for (const std::string& line : engine::Log::Lines()) {
            for (const char c : line)
                ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20)
                    << label << ": raw control byte in " << line;
        }
    }

    double longestFrame = 0;
    std::string longestCase;
    int frames = 0;
};

TEST_F(HostileFeedServerTest, MisbehavingServersNeverHoldUpAFrameOrOpenALink) {
    int tried = 0;
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.Name);
        NewRun();
        server.Clear();
        engine::Log::Clear();
        engine::LinkOpener::Clear();
        c.Serve(server);
        RunMenu(c.Name);
        if (HasFatalFailure()) return;
        const CrossPromotionManager& manager = Find<CrossPromotionManager>();
        if (!c.FeedsMayBeReady) {
            EXPECT_FALSE(manager.IsIconAdReady());
            EXPECT_FALSE(manager.IsPopUpAdReady());
            EXPECT_TRUE(engine::LinkOpener::Opened().empty());
        } else {
            EXPECT_TRUE(manager.IsIconAdReady());
            EXPECT_TRUE(manager.IsPopUpAdReady());
        }
        ++tried;
    }
    for (const std::string& link : HostileLinks()) {
        SCOPED_TRACE(link);
        NewRun();
        server.Clear();
        engine::Log::Clear();
        engine::LinkOpener::Clear();
        server.Route("/a.png", 200, Picture(), "image/png");
        ServeAd(server, link, server.BaseUrl() + "/a.png");
        RunMenu("store link " + link);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(Find<CrossPromotionManager>().IsIconAdReady())
            << "the ad shows; only its link is refused";
        EXPECT_TRUE(engine::LinkOpener::Opened().empty());
        int refused = 0;
        for (const std::string& line : engine::Log::Lines())
            refused += line.starts_with("Link refused") ? 1 : 0;
        EXPECT_EQ(refused, 2) << "the icon's click and the pop-up's";
        ++tried;
    }
    std::printf("hostile feed server: %d cases, %d frames, longest frame %.2f ms (%s)\n", tried, frames,
                longestFrame * 1000, longestCase.c_str());
    // A loose bound: a main loop that waited on one of these servers would wait seconds (the
    // stalling ones hold a reply past the client's 2 s low-speed limit), while a loaded machine
    // can stretch a good frame well past 100 ms. Decoding off the main loop has its own test.
    EXPECT_LT(longestFrame, 1.0) << longestCase;
}

TEST(CPPopUpAdFormat, SecondsAreWrittenAsAGeneralNumber) {
    const std::pair<float, const char*> cases[] = {
        {3.0f, "3"},          {2.5f, "2.5"}, {0.5f, "0.5"},           {10.0f, "10"},
        {3.3f - 1.0f, "2.3"}, {0.1f, "0.1"}, {1234567.0f, "1234567"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(CPPopUpAd::FormatSeconds(seconds), text) << seconds;
}

}  // namespace
