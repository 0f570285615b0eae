// The showroom's framing on the real menu scene: on the main page, the truck page and the trailer
// page, at every screen size the game supports, the vehicle on show stays on the screen and out
// from under every button all the way round its turntable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_session.h"
#include "engine/base/log.h"
#include "engine/base/resources.h"
#include "engine/base/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/model_file.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_system.h"
#include "game/menu/main_ui.h"
#include "game/state/game_state.h"
#include "game/state/trucks.h"
#include "game/world/rotate_rigidbody.h"

namespace {

using engine::GameObject;
using engine::Screen;
using engine::Vec3;
using game::MainUI;

constexpr double kFrame = 1.0 / 60.0;
// The turntable's turn is looked at every few degrees; the boxes between differ by less than the
// clearance the check keeps.
constexpr int kTurnStep = 5;
// Presses are sampled this many pixels apart, and the vehicle's box is kept that far from any
// button, so no button between two samples goes unseen.
constexpr float kSampleStep = 6;
constexpr const char* kTurntableDisc = "Turntable";

struct ScreenSize {
    float Width, Height;
};
constexpr ScreenSize kScreenSizes[] = {{1280, 720}, {1024, 768}, {1920, 1080}, {2560, 1080}};

struct ScreenBox {
    float Left = std::numeric_limits<float>::max();
    float Top = std::numeric_limits<float>::max();
    float Right = std::numeric_limits<float>::lowest();
    float Bottom = std::numeric_limits<float>::lowest();
    bool Behind = false;

    void Add(Vec3 screen) {
        Left = std::min(Left, screen.x);
        Right = std::max(Right, screen.x);
        Top = std::min(Top, screen.y);
        Bottom = std::max(Bottom, screen.y);
        Behind = Behind || screen.z <= 0;
    }
    [[nodiscard]] bool OnScreen() const {
        return !Behind && Left >= 0 && Top >= 0 && Right <= Screen::Width() && Bottom <= Screen::Height();
    }
    [[nodiscard]] std::string Describe() const {
        std::ostringstream out;
        out << "(" << std::lround(Left) << "," << std::lround(Top) << ")-(" << std::lround(Right) << ","
            << std::lround(Bottom) << ")";
        return out.str();
    }
};

// The box each mesh fills in its own frame, read from its model file; a unit shape, or a name
// without a model, fills the unit cube.
class MeshBounds {
public:
    const std::vector<Vec3>& Corners(const std::string& mesh) {
        auto [it, added] = corners_.try_emplace(mesh);
        if (added) it->second = Read(mesh);
        return it->second;
    }

private:
    static std::vector<Vec3> Read(const std::string& mesh) {
        Vec3 lo{-0.5f, -0.5f, -0.5f}, hi{0.5f, 0.5f, 0.5f};
        const std::filesystem::path file = engine::Resources::Root() / "assets" / "models" / (mesh + ".json");
        if (std::filesystem::exists(file)) {
            const std::vector<engine::MeshVertex> vertices = engine::ModelFile::ReadFile(file);
            if (!vertices.empty()) lo = hi = vertices.front().Position;
            for (const engine::MeshVertex& v : vertices) {
                lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y),
                      std::min(lo.z, v.Position.z)};
                hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y),
                      std::max(hi.z, v.Position.z)};
            }
        }
        std::vector<Vec3> corners;
        corners.reserve(8);
        for (int i = 0; i < 8; ++i)
            corners.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        return corners;
    }
    std::map<std::string, std::vector<Vec3>> corners_;
};

// What a press lands on, sampled over the screen and kept for the page on show: the vehicle turns
// through many boxes over the same buttons.
class PressMap {
public:
    PressMap()
        : columns_(Cells(Screen::Width())), cells_(static_cast<size_t>(columns_ * Cells(Screen::Height()))) {}

    // The first raycast target a press anywhere near the box would land on, or null.
    [[nodiscard]] const GameObject* Under(const ScreenBox& box) {
        const auto first = [](float from) {
            return std::max(0, static_cast<int>(std::floor(from / kSampleStep)));
        };
        const auto last = [](float to, float size) {
            return std::min(static_cast<int>(std::ceil(to / kSampleStep)), Cells(size) - 1);
        };
        for (int row = first(box.Top - kSampleStep); row <= last(box.Bottom + kSampleStep, Screen::Height());
             ++row)
            for (int column = first(box.Left - kSampleStep);
                 column <= last(box.Right + kSampleStep, Screen::Width()); ++column)
                if (const GameObject* hit = At(column, row)) return hit;
        return nullptr;
    }

private:
    static int Cells(float size) { return static_cast<int>(std::ceil(size / kSampleStep)) + 1; }

    const GameObject* At(int column, int row) {
        std::optional<const GameObject*>& cell =
            cells_[(static_cast<size_t>(row) * static_cast<size_t>(columns_)) + static_cast<size_t>(column)];
        if (!cell) {
            const engine::UiSystem& ui = engine::UiSystem::Current();
            const float x = std::min(column * kSampleStep, Screen::Width());
            const float y = std::min(row * kSampleStep, Screen::Height());
            cell = ui.HitTest(ui.ScreenToReferenceX(x), ui.ScreenToReferenceY(y));
        }
        return *cell;
    }

    int columns_;
    // Empty until a press there is first asked about.
    std::vector<std::optional<const GameObject*>> cells_;
};

class ShowroomFramingTest : public ::testing::Test {
protected:
    ShowroomFramingTest() : session(Options()) {
        engine::Log::SetEcho(false);
        session.Launch();
        session.Frame(kFrame);
    }
    ~ShowroomFramingTest() override { Screen::Reset(); }

    static engine::AppOptions Options() {
        game::ResetGameState();
        engine::AppOptions options;
        options.InMemoryStore = true;
        return options;
    }

    MainUI& Menu() {
        auto* menu = session.GetWorld().FindObjectOfType<MainUI>();
        if (!menu) throw std::logic_error("the menu scene has no MainUI");
        return *menu;
    }

    // The vehicle's box on the screen with its turntable turned to `degrees`: every renderer under
    // it, shown or not (the cargos the player may pick), by the corners of its mesh's box. The disc
    // it stands on is floor, which a button may cover.
    ScreenBox BoxOf(GameObject& vehicle, GameObject& turntable, int degrees) {
        turntable.LocalRotation = engine::Quat::Euler({0, static_cast<float>(degrees), 0});
        const engine::Camera* camera = engine::Camera::Main();
        ScreenBox box;
        const std::function<void(const GameObject&)> add = [&](const GameObject& o) {
            if (const auto* renderer = o.GetComponent<engine::Renderer>())
                for (const Vec3 corner : meshes.Corners(renderer->Mesh))
                    box.Add(camera->WorldToScreenPoint(o.TransformPoint(corner)));
            for (const auto& child : o.Children())
                if (child->Name != kTurntableDisc) add(*child);
        };
        add(vehicle);
        return box;
    }

    // Checks the vehicle all the way round on the page on show, at every screen size.
    void ExpectInViewAndClear(const std::string& page, const engine::Ref<GameObject>& shown) {
        ASSERT_TRUE(shown && shown->ActiveInHierarchy()) << page << ": no vehicle on show";
        ASSERT_NE(engine::Camera::Main(), nullptr);
        GameObject* turntable = shown.Get();
        while (turntable && !turntable->GetComponent<game::RotateRigidbody>())
            turntable = turntable->Parent();
        ASSERT_NE(turntable, nullptr) << page << ": " << shown->Name << " stands on no turntable";
        const engine::Quat resting = turntable->LocalRotation;
        for (const ScreenSize size : kScreenSizes) {
            Screen::SetSize(size.Width, size.Height);
            PressMap presses;
            for (int degrees = 0; degrees < 360; degrees += kTurnStep) {
                const ScreenBox box = BoxOf(*shown, *turntable, degrees);
                const std::string where = page + ", " + shown->Name + " at " +
                                          std::to_string(int(size.Width)) + "x" +
                                          std::to_string(int(size.Height)) + " turned " +
                                          std::to_string(degrees) + " degrees, box " + box.Describe();
                EXPECT_TRUE(box.OnScreen()) << where << ": not all on the screen";
                if (const GameObject* button = presses.Under(box))
                    ADD_FAILURE() << where << ": under " << button->Path();
                if (HasFailure()) break;
            }
        }
        turntable->LocalRotation = resting;
    }

    engine::AppSession session;
    MeshBounds meshes;
};

TEST_F(ShowroomFramingTest, EveryTruckOnTheMainPageIsInViewAndClearOfItsButtons) {
    MainUI& menu = Menu();
    ASSERT_TRUE(menu.MainPanel->ActiveInHierarchy());
    // The main page shows the last owned truck shown, which may be any of them.
    for (size_t i = 0; i < menu.Trucks.size() && !HasFailure(); ++i) {
        MainUI::TruckShowing = static_cast<int>(i);
        menu.OnTrucks(0);
        ExpectInViewAndClear("main page", menu.Trucks[i]);
    }
}

TEST_F(ShowroomFramingTest, EveryTruckOnTheTruckPageIsInViewAndClearOfItsButtons) {
    MainUI& menu = Menu();
    menu.OnButtonClick("OnMainPlayButton");
    ASSERT_TRUE(menu.TruckSelectionPanel->ActiveInHierarchy());
    for (size_t i = 0; i < menu.Trucks.size() && !HasFailure(); ++i) {
        ExpectInViewAndClear("truck page", menu.Trucks[static_cast<size_t>(MainUI::TruckShowing)]);
        menu.OnTrucks(1);
    }
}

TEST_F(ShowroomFramingTest, EveryTrailerOnTheTrailerPageIsInViewAndClearOfItsButtons) {
    MainUI& menu = Menu();
    menu.OnButtonClick("OnMainPlayButton");
    menu.OnButtonClick("TruckScrPlayButton");
    ASSERT_TRUE(menu.TrailerSelectionPanel->ActiveInHierarchy());
    for (size_t i = 0; i < menu.TruckTrailers.size() && !HasFailure(); ++i) {
        ExpectInViewAndClear("trailer page", menu.TruckTrailers[static_cast<size_t>(MainUI::TrailerShowing)]);
        menu.OnTruckTrailer(1);
    }
}

// The cargo page shows the pick on the trailer on show, or the solo truck that carries it itself.
TEST_F(ShowroomFramingTest, TheVehicleOnTheCargoPageIsInViewAndClearOfItsButtons) {
    MainUI& menu = Menu();
    menu.OnButtonClick("OnMainPlayButton");
    menu.OnButtonClick("TruckScrPlayButton");
    for (size_t i = 0; i < menu.TruckTrailers.size() && !HasFailure(); ++i) {
        menu.OnButtonClick("TrailerScrPlayButton");
        ASSERT_TRUE(menu.CargoPanel->ActiveInHierarchy());
        ExpectInViewAndClear("cargo page", menu.TruckTrailers[static_cast<size_t>(MainUI::TrailerShowing)]);
        menu.OnButtonClick("OnBackButtonC");
        menu.OnTruckTrailer(1);
    }
    menu.OnButtonClick("OnBackButtonT");
    for (size_t i = 0; i < menu.Trucks.size() && !HasFailure(); ++i) {
        if (game::TakesNoTrailer(MainUI::TruckShowing)) {
            menu.OnButtonClick("TruckScrPlayButton");
            ASSERT_TRUE(menu.CargoPanel->ActiveInHierarchy());
            ExpectInViewAndClear("cargo page", menu.Trucks[static_cast<size_t>(MainUI::TruckShowing)]);
            menu.OnButtonClick("OnBackButtonC");
        }
        menu.OnTrucks(1);
    }
}

}  // namespace
