// The trailer: hitching by reach, the joint through turns, bumps, slopes and jack-knifes, unhitching,
// the bound attach and detach events, and the same trajectory from the same inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/controls/driving_input.h"
#include "engine/core/type_registry.h"
#include "engine/core/value.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/player_vehicle.h"
#include "tests/vehicle_rig.h"

namespace {

using engine::DrivingCommand;
using engine::Vec3;
using vehicle_test::Heading;
using vehicle_test::Lean;
using vehicle_test::Rig;

// Counts the calls that the trailer's bindings make.
class HitchListener : public engine::Component {
public:
    int Attached = 0;
    int Detached = 0;
    void OnAttached() { ++Attached; }
    void OnDetached() { ++Detached; }
    // The strings registered here are the names the bindings ask for, so a renamed method has to
    // change both here and in the SetUp calls that pass its name to Bind.
    static void Describe(engine::TypeInfo<HitchListener>& t) {
        t.Method("OnAttached", &HitchListener::OnAttached).Method("OnDetached", &HitchListener::OnDetached);
    }
};
// A namespace-scope constant, so the registration runs as the program starts, before a test adds
// the component or binds to it.
const bool kListenerRegistered = engine::RegisterComponent<HitchListener>("HitchListener");

// Fills the binding by hand from a live target, whose token is read at once, so target must not be
// null. Type and method are plain strings: the compiler does not check them against the
// registration above.
engine::CallBinding Bind(engine::GameObject* target, const char* method) {
    engine::CallBinding b;
    b.Target = target;
    b.TargetToken = target->Token();
    b.Type = "HitchListener";
    b.Method = method;
    return b;
}

// Straight-line distance in three dimensions, so a coupling that sits too low or too high counts
// as much as one that is off to the side.
float Gap(const engine::CarController& truck, const engine::Trailer& trailer) {
    return (truck.CouplingPosition() - trailer.KingpinPosition()).Length();
}

// Gives each test its own ground, truck, standing trailer and listener, so the counts start from
// zero. The pointers are borrowed from the rig's world and are good only while their objects live.
struct HitchFixture : ::testing::Test {
    Rig rig;
    engine::CarController* truck = nullptr;
    engine::Trailer* trailer = nullptr;
    HitchListener* listener = nullptr;

    // The truck reference and both bindings are in place before the first step, so an attach
    // during the settling second would be counted too and would upset the tests that expect
    // exactly one.
    void SetUp() override {
        rig.Ground();
        truck = rig.Truck();
        trailer = rig.MakeTrailer();
        trailer->Truck = truck;
        engine::GameObject* l = rig.w.Object("Listener", {});
        listener = l->AddComponent<HitchListener>();
        trailer->OnAttach.push_back(Bind(l, "OnAttached"));
        trailer->OnDetach.push_back(Bind(l, "OnDetached"));
        rig.Seconds(1);
    }

    // Reverses under the trailer at a walking pace until it hitches.
    bool ReverseIntoHitch() {
        // The step limit turns a trailer that is out of reach into a failed test instead of an
        // endless loop.
        for (int i = 0; i < 1500 && !trailer->Hitched; ++i) {
            // Speed is negative in reverse. At -0.8 the throttle stays at -0.3; at -1.1 it drops
            // to zero and the truck coasts, which keeps the pace near 1 m/s, slow enough to hitch.
            truck->Command = {truck->Speed > -1 ? -0.3f : 0.0f, 0, 0, false};
            rig.w.Step();
        }
        return trailer->Hitched;
    }
};

TEST_F(HitchFixture, StandsOnItsLandingGearAndHitchesWhenTheCouplingReachesTheKingpin) {
    // The landing gear counts as wheels here: six touch while the trailer stands alone and four
    // once it is hitched, so two belong to the gear.
    EXPECT_EQ(trailer->WheelsOnGround, 6);
    EXPECT_NEAR(trailer->KingpinPosition().y, truck->CouplingPosition().y, 0.15f) << "the truck fits under";
    EXPECT_FALSE(trailer->Hitched);
    ASSERT_TRUE(ReverseIntoHitch());
    EXPECT_LE(Gap(*truck, *trailer), trailer->HitchRange + 0.05f);
    EXPECT_EQ(trailer->HitchedTo(), truck);
    EXPECT_EQ(truck->HitchedTrailer(), trailer);
    EXPECT_EQ(listener->Attached, 1);
    EXPECT_EQ(listener->Detached, 0);
    // A command stays in force until it is replaced, so the reverse throttle has to be cleared
    // before the joint can settle.
    truck->Command = {};
    rig.Seconds(2);
    EXPECT_LT(Gap(*truck, *trailer), 0.03f) << "the joint draws the kingpin onto the coupling";
    EXPECT_EQ(trailer->WheelsOnGround, 4) << "landing gear up";
}

TEST_F(HitchFixture, TooFastNoHitch) {
    ASSERT_TRUE(rig.DriveUntil(*truck, {-1, 0, 0, false}, 10, [&] { return Gap(*truck, *trailer) < 0.3f; }));
    // Shows that speed is what the refusal rests on. Reverse speed is negative, hence the absolute
    // value.
    ASSERT_GT(std::abs(truck->Speed), trailer->HitchSpeed);
    EXPECT_FALSE(trailer->Hitched);
}

TEST_F(HitchFixture, ManualHitchWaitsForTheControl) {
    trailer->AutoHitch = false;
    // From here the truck is driven through DrivingInput, as a player would drive it, so this test
    // does not write truck->Command itself.
    engine::PlayerVehicle::Register(*truck);
    for (int i = 0; i < 1500 && Gap(*truck, *trailer) > 0.3f; ++i) {
        engine::DrivingInput::Hold({truck->Speed > -1 ? -0.3f : 0.0f, 0, 0, false});
        rig.w.Step();
    }
    // Brakes and stands near the kingpin for a second: being there must not be enough while
    // AutoHitch is off.
    engine::DrivingInput::Hold({0, 1, 0, false});
    rig.Seconds(1);
    EXPECT_FALSE(trailer->Hitched);
    engine::DrivingInput::ReleaseHold();
    engine::DrivingInput::PressHitch();
    rig.Seconds(0.1);
    EXPECT_TRUE(trailer->Hitched);
    // The same control unhitches.
    engine::DrivingInput::PressHitch();
    rig.Seconds(0.1);
    EXPECT_FALSE(trailer->Hitched);
    EXPECT_EQ(listener->Detached, 1);
    // Input and registration are reached through the classes, not through the rig, so they have to
    // be undone by hand or they would carry over into later tests. The checks above are EXPECTs,
    // which let a failing run get this far; an ASSERT would return early.
    engine::DrivingInput::Reset();
    engine::PlayerVehicle::Deregister();
}

TEST_F(HitchFixture, FollowsThroughATurnAndStaysHitchedOverABump) {
    ASSERT_TRUE(ReverseIntoHitch());
    truck->Command = {};
    rig.Seconds(1);
    truck->Command = {0.6f, 0, 0, false};
    rig.Seconds(4);
    truck->Command = {0.3f, 0, 1, false};
    float worstGap = 0;
    float worstLean = 0;
    // At most 300 samples of 0.02 s, or 6 s of turning. The worst values are kept along the way
    // because a joint that opened for a moment could be closed again by the end.
    for (int i = 0; i < 300 && Heading(truck->Owner()) < 90; ++i) {
        rig.Seconds(0.02);
        worstGap = std::max(worstGap, Gap(*truck, *trailer));
        worstLean = std::max(worstLean, Lean(trailer->Owner()));
    }
    ASSERT_GE(Heading(truck->Owner()), 90) << "turned a right angle";
    truck->Command = {0.5f, 0, 0, false};
    rig.Seconds(6);
    EXPECT_NEAR(Heading(trailer->Owner()), Heading(truck->Owner()), 5) << "the trailer has come in line";
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_LT(worstLean, 10);

    // A kerb-high bump across the way.
    const Vec3 ahead = truck->Owner().Position() + truck->Owner().Forward() * 15;
    // The truck's origin rests about 0.05 m below the ground's surface, so the offset puts the
    // box's centre about level with it and half of its 0.2 m height, some 0.1 m, stands proud.
    engine::GameObject* bump = rig.w.Object("Bump", ahead + Vec3{0, 0.05f, 0});
    bump->SetRotation(truck->Owner().Rotation());
    rig.w.Box(bump, {8, 0.2f, 1});
    rig.Seconds(5);
    EXPECT_TRUE(trailer->Hitched);
    EXPECT_LT(Gap(*truck, *trailer), 0.05f);
    // The projection on the truck's forward direction is positive once the trailer's origin is
    // past the middle of the bump; 2 m beyond gives +2.
    EXPECT_GT((trailer->Owner().Position() - ahead).Dot(truck->Owner().Forward()), 0) << "over the bump";
}

TEST_F(HitchFixture, UnhitchesAndStaysBehind) {
    ASSERT_TRUE(ReverseIntoHitch());
    truck->Command = {};
    rig.Seconds(1);
    trailer->Unhitch();
    EXPECT_TRUE(trailer->Hitched) << "takes effect at the next physics step";
    rig.Seconds(0.02);
    EXPECT_FALSE(trailer->Hitched);
    EXPECT_EQ(listener->Detached, 1);
    EXPECT_EQ(truck->HitchedTrailer(), nullptr);
    const Vec3 left = trailer->Owner().Position();
    truck->Command = {0.5f, 0, 0, false};
    rig.Seconds(4);
    EXPECT_FALSE(trailer->Hitched) << "no hitch again while still within reach";
    EXPECT_GT(Gap(*truck, *trailer), 5);
    EXPECT_LT((trailer->Owner().Position() - left).Length(), 0.1f);
    EXPECT_LT(Lean(trailer->Owner()), 3) << "its landing gear holds it up";
    // Hitched being false at the end would not show a brief second hitch during the drive; the
    // count does.
    EXPECT_EQ(listener->Attached, 1);
}

TEST_F(HitchFixture, RestsStillOnASlopeAndSurvivesAJackKnife) {
    ASSERT_TRUE(ReverseIntoHitch());
    truck->Command = {};
    rig.Seconds(3);
    const Vec3 truckAt = truck->Owner().Position();
    const Vec3 trailerAt = trailer->Owner().Position();
    rig.Seconds(5);
    EXPECT_LT((truck->Owner().Position() - truckAt).Length(), 0.02f) << "no jitter or creep at rest";
    EXPECT_LT((trailer->Owner().Position() - trailerAt).Length(), 0.02f);

    // Backing with full lock folds the trailer up to its yaw limit.
    truck->Command = {-0.6f, 0, 1, false};
    float worstSpin = 0;
    for (int i = 0; i < 500; ++i) {
        rig.Seconds(0.02);
        worstSpin = std::max(worstSpin, trailer->Body()->AngularVelocity().Length());
    }
    // Headings wrap, so the plain difference can be the long way round: 350 and 10 differ by 340,
    // but the fold is min(340, 20) = 20.
    const float fold = std::abs(Heading(truck->Owner()) - Heading(trailer->Owner()));
    EXPECT_GT(std::min(fold, 360 - fold), 45) << "jack-knifed";
    EXPECT_LT(std::min(fold, 360 - fold), trailer->YawLimit + 5);
    EXPECT_LT(worstSpin, 3) << "no explosion";
    EXPECT_TRUE(trailer->Hitched);
    EXPECT_LT(Gap(*truck, *trailer), 0.05f);
}

TEST(HitchSlopeTest, HitchedRigRestsOnASlope) {
    Rig rig;
    rig.Ground({0, -0.5f, 0}, {600, 1, 600}, -6);
    engine::CarController* truck = rig.Truck({0, 0.4f, 0});
    // Over 6.1 m a slope of 6 degrees falls about 0.64 m, so the trailer starts 0.6 m lower than
    // the truck. The wider HitchRange lets the two hitch from this placement, without driving.
    engine::Trailer* trailer = rig.MakeTrailer({0, -0.2f, -6.1f});
    trailer->Truck = truck;
    trailer->HitchRange = 1;
    rig.Seconds(1);
    ASSERT_TRUE(trailer->Hitched);
    rig.Seconds(3);
    const Vec3 truckAt = truck->Owner().Position();
    const Vec3 trailerAt = trailer->Owner().Position();
    rig.Seconds(5);
    EXPECT_LT((truck->Owner().Position() - truckAt).Length(), 0.01f);
    EXPECT_LT((trailer->Owner().Position() - trailerAt).Length(), 0.01f);
}

// A loaded rig (the trailer's load high, its centre of mass 2.4 m up) flat out to a speed, then
// full lock: upright at town speeds, over when flung into the turn much faster.
struct TurnCase {
    float Speed;
    bool Tips;
};

TEST(LoadedRigTurnTest, FullLockIsSafeAtTownSpeedsAndTipsWhenTakenTooFast) {
    // The speeds leave a gap between 12 and 16 m/s, so the exact tipping point may move a little
    // with tuning without failing the test.
    const TurnCase cases[] = {{6, false}, {9, false}, {12, false}, {16, true}, {20, true}};
    for (const TurnCase& c : cases) {
        // A new rig for each case, so one that has tipped over cannot affect the next. A failed
        // ASSERT leaves the whole test, and the cases after it do not run.
        Rig rig;
        rig.Ground();
        engine::CarController* truck = rig.Truck();
        engine::Trailer* trailer = rig.MakeTrailer({0, 0, -6.1f});
        trailer->Truck = truck;
        trailer->Body()->CenterOfMass.y = 2.4f;
        rig.Seconds(1);
        ASSERT_TRUE(trailer->Hitched);
        ASSERT_TRUE(rig.DriveUntil(*truck, {1, 0, 0, false}, 60, [&] { return truck->Speed >= c.Speed; }));
        truck->Command = {0.3f, 0, 1, false};
        float lean = 0;
        for (int i = 0; i < 250; ++i) {
            rig.w.Step();
            // Keeps the peak lean of either body. A peak of 30 degrees fails both kinds of case,
            // being neither under 10 nor over 60.
            lean = std::max({lean, Lean(truck->Owner()), Lean(trailer->Owner())});
        }
        if (c.Tips)
            EXPECT_GT(lean, 60) << "at " << c.Speed << " m/s";
        else
            EXPECT_LT(lean, 10) << "at " << c.Speed << " m/s";
    }
}

// One scripted drive: hitch, tow through an S-bend, brake.
std::vector<Vec3> Trajectory() {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    engine::Trailer* trailer = rig.MakeTrailer();
    trailer->Truck = truck;
    const DrivingCommand script[] = {{-0.25f, 0, 0, false},
                                     {0.8f, 0, 0, false},
                                     {0.5f, 0, 1, false},
                                     {0.5f, 0, -1, false},
                                     {0, 1, 0, false}};
    std::vector<Vec3> path;
    for (const DrivingCommand& c : script) {
        // Set once for each phase and held for 150 steps. Counting steps rather than seconds gives
        // both runs the same number of samples: 5 x 150 steps with two positions each, 1500 in
        // all.
        truck->Command = c;
        for (int i = 0; i < 150; ++i) {
            rig.w.Step();
            path.push_back(truck->Owner().Position());
            path.push_back(trailer->Owner().Position());
        }
    }
    return path;
}

TEST(VehicleDeterminismTest, SameInputsGiveTheSameTrajectory) {
    const std::vector<Vec3> first = Trajectory();
    const std::vector<Vec3> second = Trajectory();
    // The loop indexes both runs by the first one's size, so the sizes must match before it
    // starts. The positions are then compared exactly, with no tolerance.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "diverged at sample " << i;
    // Even samples are the truck's and odd ones the trailer's, so the last but one, 1498, is
    // compared with the truck's own first position.
    EXPECT_GT((first[first.size() - 2] - first.front()).Length(), 20) << "it did drive";
}

}  // namespace
