/*
 * Loads the game's real scenes and checks that their canvases hold up at several screen sizes and
 * in the languages of po/, then tests the layout check itself on canvases built by hand. The scene
 * tests gather faults as lines of text from LayoutCheck and a thumb-size check, and expect the
 * list to be empty. The later tests place widgets with known faults and expect them to be named.
 * Screen size and language are process-wide state that the checks read as they run, so they must
 * be set before a check, and the tests that switch language go back to English at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/base/resources.h"
#include "engine/base/screen.h"
#include "engine/controls/driving_control.h"
#include "engine/controls/steering_wheel.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/font_locator.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/translation.h"
#include "engine/ui/widgets.h"
#include "game/state/game_state.h"
#include "game/world/failure_reason.h"
#include "game/world/failure_reason_text.h"

namespace {

using engine::GameObject;
using engine::LayoutCheck;
using engine::Screen;

// The sizes the game is played at: the window's default, a 4:3 monitor, full HD and ultra-wide.
constexpr std::pair<float, float> kScreens[] = {{1280, 720}, {1024, 768}, {1920, 1080}, {2560, 1080}};

// Tells LayoutCheck::Run which widgets must not overlap. A widget of a new pressable kind has to
// be added here, or its overlaps go unnoticed.
bool PlayerPresses(const GameObject& o) {
    return o.GetComponent<engine::Button>() || o.GetComponent<engine::DrivingControl>() ||
           o.GetComponent<engine::SteeringWheel>();
}

// Plain buttons are left out, so the least size for a thumb is not asked of them.
bool IsThumbControl(const GameObject& o) {
    return o.GetComponent<engine::DrivingControl>() || o.GetComponent<engine::SteeringWheel>();
}

// Puts each fault on its own indented line below the failure message; an empty list gives an empty
// string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines)
        joined += "\n  " + line;
    return joined;
}

// About 9 mm on a phone of 160 dots per inch: a thumb's press.
constexpr float kThumbPixels = 56;

// Walks the tree from the given object and adds to the list it is handed, so its faults join those
// of LayoutCheck. The rect is turned into screen pixels first, so the result depends on the screen
// size set at the time. The shorter side decides: a control of 80 by 50 pixels fails, as 50 is
// below 56. Children are visited whether or not they are active.
void CollectThumbFaults(const GameObject& o, std::vector<std::string>& faults) {
    if (IsThumbControl(o)) {
        const engine::UiRect r = engine::CanvasSpace::ToScreen(engine::WidgetRect(o));
        if (std::min(r.Width, r.Height) < kThumbPixels)
            faults.push_back(o.Path() + " is smaller than a thumb at " + std::to_string(Screen::Width()));
    }
    for (const auto& child : o.Children())
        CollectThumbFaults(*child, faults);
}

// Looks for ASCII letters only, which is enough for the English texts of the scenes. "400" has
// none and needs no translation, while "3 s" has one.
bool HasALetter(const std::string& text) {
    for (const char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// Each test runs once per scene, with the scene's name as the parameter and a fresh world each
// time.
class SceneLayout : public ::testing::TestWithParam<const char*> {
protected:
    // The order matters: the game state is cleared and the store opened before the scene loads, so
    // nothing from an earlier test is there when its objects come up. The build list goes in
    // before LoadSceneNow, which is given only a name.
    void SetUp() override {
        game::ResetGameState();
        engine::Log::SetEcho(false);
        world.Store().OpenInMemory();
        world.SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
        world.LoadSceneNow(GetParam());
    }
    // The size set by a test outlives its world, so it is undone here even when the test failed.
    void TearDown() override { Screen::Reset(); }

    engine::World world;
    // Takes the world by reference, so it is declared after it and is destroyed before it.
    engine::Platform platform{world};
};

TEST_P(SceneLayout, EveryPageFitsTheScreenAndNoPressableWidgetsOverlapAtEverySize) {
    // Only canvases without a parent are kept, as the checks walk down from them; one nested in
    // another would be reported twice.
    std::vector<const GameObject*> canvases;
    world.ForEachObject([&](GameObject& o) {
        if (o.GetComponent<engine::Canvas>() && !o.Parent()) canvases.push_back(&o);
    });
    // Without this a scene with no canvas would pass with nothing checked.
    ASSERT_FALSE(canvases.empty());
    for (const auto& [w, h] : kScreens) {
        // Comes before the checks because they measure against the current size.
        Screen::SetSize(w, h);
        for (const GameObject* canvas : canvases) {
            std::vector<std::string> faults = LayoutCheck::Run(*canvas, PlayerPresses);
            CollectThumbFaults(*canvas, faults);
            EXPECT_TRUE(faults.empty()) << Lines(faults);
        }
    }
}

// Every text of the scene fits its rect, wrapped or shrunk as its settings allow, in English and in
// every language of po/: the longest translation of each is laid out where the English was.
TEST_P(SceneLayout, EveryTextFitsItsRectInEveryLanguage) {
    // Static, so the font is loaded once and shared by the scenes this test runs for.
    static const std::unique_ptr<engine::FontFace> face = engine::FontLocator::Load();
    const std::filesystem::path po = engine::Resources::Resolve("po");
    std::vector<std::string> languages = engine::Translation::Languages(po);
    ASSERT_FALSE(languages.empty()) << "no catalogue in " << po;
    // The empty code stands for English, so the scene's own texts go through the same check ahead
    // of the translations.
    languages.insert(languages.begin(), "");
    for (const std::string& language : languages) {
        engine::Translation::Use(po, language);
        world.ForEachObject([&](GameObject& o) {
            if (!o.GetComponent<engine::Canvas>() || o.Parent()) return;
            const std::vector<std::string> faults = LayoutCheck::TextsThatDoNotFit(o, *face);
            EXPECT_TRUE(faults.empty()) << (language.empty() ? "en" : language) << Lines(faults);
        });
    }
    engine::Translation::Use(po, "");
}

// Every text of the scene with words in it, shown or not, has a translation in every catalogue of
// po/: a text added to a scene without one fails here, naming it and the language.
TEST_P(SceneLayout, EveryTextHasAnEntryInEveryLanguage) {
    // Holds copies that must not change once the loop over languages begins, as their addresses
    // are compared there.
    std::vector<std::string> texts;
    world.ForEachObject([&](engine::GameObject& o) {
        // A text with Translated off is shown as it stands, and one without letters, such as a
        // number, has nothing to translate.
        if (const auto* text = o.GetComponent<engine::Text>();
            text && text->Translated && HasALetter(text->Value))
            texts.push_back(text->Value);
    });
    ASSERT_FALSE(texts.empty());
    const std::vector<std::string> languages =
        engine::Translation::Languages(engine::Resources::Resolve("po"));
    // The loop below visits only the catalogues it finds, so one that went missing would pass
    // unseen without this fixed list.
    for (const char* language : {"de", "fr", "es", "pt_BR", "ru", "tr"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), language), languages.end()) << language;
    for (const std::string& language : languages) {
        engine::Translation::Use(engine::Resources::Resolve("po"), language);
        // Compares addresses, not words: Of hands back the very text it was given when there is no
        // entry. A translation spelled like the English therefore counts as present, which a
        // comparison of the words would reject.
        for (const std::string& text : texts)
            EXPECT_NE(engine::Translation::Of(text).data(), text.data())
                << language << " has no \"" << text << "\"";
    }
    engine::Translation::Use(engine::Resources::Resolve("po"), "");
}

// The failed panel's line takes the words of what failed the level, written as it fails: each of
// them fits it too, in every language.
TEST_P(SceneLayout, EveryFailureReasonFitsTheFailedPanelInEveryLanguage) {
    game::FailureReasonText* writer = nullptr;
    std::vector<std::string> reasons;
    world.ForEachObject([&](GameObject& o) {
        if (auto* text = o.GetComponent<game::FailureReasonText>()) {
            writer = text;
            // These four come from the fields of the writer itself; objects that carry a
            // FailureReason add their own words below.
            reasons.insert(reasons.end(),
                           {text->FailureZone, text->Obstacle, text->CargoDropped, text->Fallen});
        }
        if (const auto* reason = o.GetComponent<game::FailureReason>()) reasons.push_back(reason->Reason);
    });
    // The reasons have no line to fit in a scene without the panel, so the test is skipped there
    // and not passed.
    if (!writer) GTEST_SKIP() << "no failed panel in " << GetParam();
    ASSERT_TRUE(writer->Line);
    static const std::unique_ptr<engine::FontFace> face = engine::FontLocator::Load();
    const std::filesystem::path po = engine::Resources::Resolve("po");
    std::vector<std::string> languages = engine::Translation::Languages(po);
    languages.insert(languages.begin(), "");
    for (const std::string& language : languages) {
        engine::Translation::Use(po, language);
        for (const std::string& reason : reasons) {
            // The reasons take turns in the panel's real label, so its rect and font settings are
            // the ones tested. The value stays English, and the check measures it in the language
            // in use.
            writer->Line->Value = reason;
            // Checks from the label down and not the whole canvas, so a fault here belongs to the
            // reason just written.
            const std::vector<std::string> faults =
                LayoutCheck::TextsThatDoNotFit(writer->Line->Owner(), *face);
            EXPECT_TRUE(faults.empty()) << (language.empty() ? "en" : language) << Lines(faults);
        }
    }
    engine::Translation::Use(po, "");
}

// The scene names hold only letters, so they can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(BothScenes, SceneLayout, ::testing::Values("MainMenu", "Playground"),
                         [](const auto& info) { return std::string(info.param); });

// A canvas made for the check: a page of buttons, one of them off, and a second page.
class LayoutCheckTest : public ::testing::Test {
protected:
    // Activates an empty scene before creating objects. The far anchors of the page are set to 1
    // so that its far edges follow the canvas when the screen has another aspect than 1920 by
    // 1080.
    LayoutCheckTest() {
        world.ActivateScene(std::make_unique<engine::Scene>("LayoutCheckTest", 0));
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        page = Widget("Page", canvas, 0, 0, 1920, 1080);
        page->GetComponent<engine::RectTransform>()->AnchorMaxX = 1;
        page->GetComponent<engine::RectTransform>()->AnchorMaxY = 1;
    }

    // x and y count from the parent's place, not from the canvas, so nested widgets add up.
    GameObject* Widget(const char* name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* o = world.CreateObject(name, parent);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->X = x, rect->Y = y, rect->Width = w, rect->Height = h;
        return o;
    }
    // Always 200 by 100, which the positions in the tests rely on: at 860, 490 it sits in the
    // middle of a 1920 by 1080 page.
    GameObject* Button(const char* name, GameObject* parent, float x, float y) {
        GameObject* o = Widget(name, parent, x, y, 200, 100);
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
        return o;
    }
    std::vector<std::string> Check() { return LayoutCheck::Run(*canvas, PlayerPresses); }

    engine::World world;
    engine::Platform platform{world};
    GameObject* canvas = nullptr;
    GameObject* page = nullptr;
};

// Controls starts 800 down its panel and Arrow 820 below that, so Arrow begins at 1620 on a page
// 1080 high. Play sits in the middle and must raise nothing, which is why exactly one fault is
// expected.
TEST_F(LayoutCheckTest, AWidgetMovedOffTheScreenIsNamedWithItsScreenAndPage) {
    Button("Play", page, 860, 490);
    GameObject* hidden = Widget("Panel", page, 0, 0, 1920, 1080);
    hidden->SetActive(false);
    // A child's offset is from its parent: added to a place near the bottom, it falls off.
    Button("Arrow", Widget("Controls", hidden, 40, 800, 520, 240), 60, 820);
    const std::vector<std::string> faults = Check();
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_NE(faults.front().find("/Canvas/Page/Panel/Controls/Arrow lies outside the screen at 1920 x 1080"),
              std::string::npos)
        << Lines(faults);
    // Panel is inactive, yet its content is checked as if it were open, and the fault names the
    // page that was shown for it.
    EXPECT_NE(faults.front().find("/Canvas/Page/Panel shown"), std::string::npos) << Lines(faults);
}

// Corner ends at 1700 + 200 = 1900 and 960 + 100 = 1060, inside the 1920 by 1080 reference.
// Anchored to the far corner, it keeps its distance from there and still fits at 1024 by 768.
// Moved to 1800 it ends at 2000, 80 past the edge, and no anchor can save it.
TEST_F(LayoutCheckTest, AtAnotherAspectOnlyAnUnanchoredWidgetPastTheReferenceEdgeFalls) {
    GameObject* corner = Button("Corner", page, 1700, 960);
    auto* rect = corner->GetComponent<engine::RectTransform>();
    rect->AnchorMinX = rect->AnchorMaxX = rect->AnchorMinY = rect->AnchorMaxY = 1;
    Screen::SetSize(1024, 768);
    EXPECT_TRUE(Check().empty()) << Lines(Check());
    rect->X = 1800;
    EXPECT_FALSE(Check().empty());
}

// A covers 860 to 1060 across and 490 to 590 down, B 900 to 1100 and 520 to 620, so they share 160
// by 70 in every row. Only the groups and the backdrop decide whether that is a fault. Two empty
// groups do not count as the same group.
TEST_F(LayoutCheckTest, PressableWidgetsOverlapOnlyWhereTheSceneSaysOrUnderABackdrop) {
    struct Case {
        const char* What;
        const char* GroupA;
        const char* GroupB;
        bool Backdrop;
        bool Fault;
    };
    for (const Case& c : {Case{"two buttons on one spot", "", "", false, true},
                          Case{"one spot shared on purpose", "Choice", "Choice", false, false},
                          Case{"different groups", "Choice", "Other", false, true},
                          Case{"the first under a full-screen backdrop", "", "", true, false}}) {
        GameObject* root = Widget("Case", page, 0, 0, 1920, 1080);
        Button("A", root, 860, 490)->GetComponent<engine::RectTransform>()->OverlapGroup = c.GroupA;
        // Created after A and before B, so it lies over A and under B. As it takes the hits, A
        // cannot be pressed where B is.
        if (c.Backdrop) {
            GameObject* dim = Widget("Dim", root, 0, 0, 1920, 1080);
            dim->AddComponent<engine::Image>()->RaycastTarget = true;
        }
        Button("B", root, 900, 520)->GetComponent<engine::RectTransform>()->OverlapGroup = c.GroupB;
        EXPECT_EQ(!Check().empty(), c.Fault) << c.What << Lines(Check());
        // The row's widgets have to be gone before the next row puts its own on the same spot, or
        // the old ones would overlap them; the frame runs after Destroy for that.
        world.Destroy(root);
        world.Frame(1.0 / 60);
    }
}

// A text too long for its rect is named with what it says, in the language in use, unless it may
// shrink far enough; a hidden one counts as well, as it shows once its page opens.
TEST_F(LayoutCheckTest, ATextThatCannotFitItsRectIsNamed) {
    const std::unique_ptr<engine::FontFace> face = engine::FontLocator::Load();
    GameObject* panel = Widget("Panel", page, 100, 100, 600, 400);
    panel->SetActive(false);
    GameObject* label = Widget("Label", panel, 0, 0, 200, 50);
    auto* text = label->AddComponent<engine::Text>();
    text->Value = "Choose your truck";
    text->FontSize = 40;
    std::vector<std::string> faults = LayoutCheck::TextsThatDoNotFit(*canvas, *face);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_NE(faults.front().find("/Canvas/Page/Panel/Label \"Choose your truck\" needs"), std::string::npos)
        << faults.front();
    // The size may now shrink from 40 as far as 20, and somewhere on the way the text fits 200 by
    // 50. With 30 as the least size, the next check, it does not.
    text->MinFontSize = 20;
    EXPECT_TRUE(LayoutCheck::TextsThatDoNotFit(*canvas, *face).empty());
    text->MinFontSize = 30;
    EXPECT_FALSE(LayoutCheck::TextsThatDoNotFit(*canvas, *face).empty());
    // Russian runs longer than English: what fits in one may not in the other. The rect holds one
    // line, as long as the English at the least size.
    text->MinFontSize = 24;
    engine::TextLayout english;
    // A box far larger than the text keeps it from wrapping, so Width() is that of the whole line
    // at size 24. The 2 added to it below leaves a little slack.
    english.Lay(*face, text->Value, 24, 0, 10000, 10000);
    label->GetComponent<engine::RectTransform>()->Width = english.Width() + 2;
    label->GetComponent<engine::RectTransform>()->Height = 40;
    EXPECT_TRUE(LayoutCheck::TextsThatDoNotFit(*canvas, *face).empty());
    engine::Translation::Use(engine::Resources::Resolve("po"), "ru");
    faults = LayoutCheck::TextsThatDoNotFit(*canvas, *face);
    // English is restored before the ASSERT, which leaves the test at once on failure and would
    // otherwise keep Russian on for later tests.
    engine::Translation::Use(engine::Resources::Resolve("po"), "");
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    // The fault quotes the translated words, since those are what did not fit.
    EXPECT_NE(faults.front().find("\"Выберите грузовик\""), std::string::npos) << faults.front();
}

}  // namespace
