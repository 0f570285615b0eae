// The on-screen driving controls under several points at once: the mouse and fingers of a touch
// screen each hold their own control, as two thumbs steer and drive together.

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/platform.h"
#include "engine/base/input.h"
#include "engine/base/screen.h"
#include "engine/controls/driving_control.h"
#include "engine/controls/driving_input.h"
#include "engine/controls/steering_wheel.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace {

using engine::DrivingButton;
using engine::DrivingInput;
using engine::GameObject;
using engine::Input;
using engine::PointerAction;

constexpr double kFrame = 1.0 / 60;
constexpr int kMouse = 0;

// A 1920 x 1080 screen, so that screen pixels are reference pixels: the left arrow and the wheel at
// the left, the throttle at the right, and a button between.
class TouchControlsTest : public ::testing::Test {
protected:
    TouchControlsTest() {
        DrivingInput::Reset();
        engine::Screen::SetSize(1920, 1080);
        world.ActivateScene(std::make_unique<engine::Scene>("TouchControlsTest", 0));
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        left = Control("Left", 60, 820, "Left");
        throttle = Control("Throttle", 1660, 780, "Throttle");
        GameObject* wheelObject = Widget("Wheel", 600, 500, 340);
        wheel = wheelObject->AddComponent<engine::SteeringWheel>();
        Widget("Horn", 1500, 40, 140)->AddComponent<engine::Button>();
        world.Frame(kFrame);
    }
    ~TouchControlsTest() override { DrivingInput::Reset(); }

    GameObject* Widget(const char* name, float x, float y, float side) {
        GameObject* o = world.CreateObject(name, canvas);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->X = x, rect->Y = y, rect->Width = side, rect->Height = side;
        o->AddComponent<engine::Image>()->RaycastTarget = true;
        return o;
    }
    engine::DrivingControl* Control(const char* name, float x, float y, const char* control) {
        auto* c = Widget(name, x, y, 200)->AddComponent<engine::DrivingControl>();
        c->Control = control;
        return c;
    }
    void Point(int pointer, PointerAction action, float x, float y) {
        Input::QueuePointer({0, action, x, y, pointer});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }

    engine::World world;
    engine::Platform platform{world};
    GameObject* canvas = nullptr;
    engine::DrivingControl* left = nullptr;
    engine::DrivingControl* throttle = nullptr;
    engine::SteeringWheel* wheel = nullptr;
};

TEST_F(TouchControlsTest, TheMouseAndAFingerHoldTwoControlsAtOnceAndEachLetsGoAlone) {
    Point(kMouse, PointerAction::Down, 1770, 900);
    Point(1, PointerAction::Down, 160, 920);
    Frames(2);
    EXPECT_TRUE(throttle->Held);
    EXPECT_TRUE(left->Held);
    EXPECT_TRUE(DrivingInput::IsButtonDown(DrivingButton::Throttle));
    EXPECT_TRUE(DrivingInput::IsButtonDown(DrivingButton::Left));

    Point(1, PointerAction::Up, 160, 920);
    Frames(2);
    EXPECT_FALSE(left->Held) << "the finger lifted";
    EXPECT_TRUE(throttle->Held) << "the mouse still holds the throttle";
}

TEST_F(TouchControlsTest, AFingerTurnsTheWheelWhileAnotherHoldsTheThrottleAndAThirdSlidesOff) {
    Point(2, PointerAction::Down, 1770, 900);
    Point(1, PointerAction::Down, 770, 530);  // above the wheel's centre (770, 670)
    Frames(1);
    Point(1, PointerAction::Move, 910, 670);  // a quarter turn clockwise
    Frames(1);
    EXPECT_NEAR(wheel->Angle, 90, 0.5f);
    EXPECT_NEAR(wheel->Owner().GetComponent<engine::RectTransform>()->Rotation, 90, 0.5f)
        << "the wheel is drawn as far turned as it steers";
    EXPECT_TRUE(throttle->Held);
    // A finger that goes down beside the wheel and slides onto it does not grab it.
    Point(3, PointerAction::Down, 400, 200);
    Frames(1);
    Point(3, PointerAction::Move, 630, 670);
    Frames(1);
    EXPECT_NEAR(wheel->Angle, 90, 0.5f) << "the wheel follows the finger that grabbed it alone";
    Point(1, PointerAction::Up, 910, 670);
    Frames(30);
    EXPECT_LT(wheel->Angle, 90) << "let go, it turns back";
    EXPECT_TRUE(throttle->Held);
}

TEST_F(TouchControlsTest, AFingerTapClicksAButtonOnceWhileTheMouseHoldsAnother) {
    Point(kMouse, PointerAction::Down, 1770, 900);
    Point(1, PointerAction::Down, 1570, 110);
    Point(1, PointerAction::Up, 1570, 110);
    Frames(1);
    EXPECT_EQ(platform.Ui().ClicksTaken(), 1);
    EXPECT_TRUE(throttle->Held);
    // The mouse lifts over the button it did not go down on: no click.
    Point(kMouse, PointerAction::Up, 1570, 110);
    Frames(1);
    EXPECT_EQ(platform.Ui().ClicksTaken(), 1);
}

}  // namespace
