/*
 * Checks the rules for which trucks, trailers and levels are open to the player, and the hand-over
 * of a chosen run to the game. The ownership and level rules are asked of an in-memory store,
 * filled afresh for each case through the game's own key functions. HandOver is checked through
 * the shared CurrentRun::Choice, which ResetGameState clears before and after.
 */
#include "game/state/garage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/store/settings_store.h"
#include "game/state/game_state.h"
#include "game/state/levels.h"
#include "game/state/run_choice.h"
#include "game/state/settings_keys.h"
#include "tests/case_names.h"

namespace {

// The menu and the command line's quick start both ask these rules, so a fault here would open
// a truck or a level in one of them and not in the other.
struct OwnershipCase {
    const char* Description;
    int Index;
    // nullopt leaves both keys unwritten, which is not the same case as a stored number.
    std::optional<int> Stored;
    bool Owned;
};

class OwnershipTest : public ::testing::TestWithParam<OwnershipCase> {};

// One case drives trucks and trailers alike, as both follow the same rule: the stored number must
// equal the index, so 7 under vehicle 3's key does not make it owned. Vehicle 0 needs no key.
TEST_P(OwnershipTest, OwnedOnlyWhenTheKeyHoldsTheIndex) {
    const OwnershipCase& c = GetParam();
    engine::SettingsStore store;
    store.OpenInMemory();
    if (c.Stored) {
        store.SetInt(game::TruckKey(c.Index), *c.Stored);
        store.SetInt(game::TrailerKey(c.Index), *c.Stored);
    }
    EXPECT_EQ(game::TruckOwned(store, c.Index), c.Owned);
    EXPECT_EQ(game::TrailerOwned(store, c.Index), c.Owned);
}

INSTANTIATE_TEST_SUITE_P(Keys, OwnershipTest,
                         ::testing::Values(OwnershipCase{"vehicle 0 with no key", 0, std::nullopt, true},
                                           OwnershipCase{"vehicle 3 with no key", 3, std::nullopt, false},
                                           OwnershipCase{"vehicle 3 bought", 3, 3, true},
                                           OwnershipCase{"vehicle 3 holding 7", 3, 7, false},
                                           OwnershipCase{"vehicle 12 bought", 12, 12, true}),
                         [](const auto& info) { return testing_support::CaseName(info.param.Description); });

struct LevelCase {
    int Completed;
    int Level;
    bool Open;
};

class LevelOpenTest : public ::testing::TestWithParam<LevelCase> {};

// A level is open when it is at most the completed count plus one: with 5 completed, level 6 is
// open and 7 is not. A finished level stays open, as 3 does.
TEST_P(LevelOpenTest, OpenUpToOnePastTheCompletedCount) {
    const LevelCase& c = GetParam();
    engine::SettingsStore store;
    store.OpenInMemory();
    // Only the off-road count is written, so the parking mode below is left with level 1 alone.
    store.SetInt(game::ProgressKey(true), c.Completed);
    EXPECT_EQ(game::LevelOpen(store, true, c.Level), c.Open);
    // The modes progress apart: nothing is completed in the parking mode.
    EXPECT_EQ(game::LevelOpen(store, false, c.Level), c.Level <= 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelOpenTest,
                         ::testing::Values(LevelCase{0, 1, true}, LevelCase{0, 2, false},
                                           LevelCase{5, 6, true}, LevelCase{5, 7, false},
                                           LevelCase{5, 3, true}, LevelCase{15, 16, true},
                                           LevelCase{16, 16, true}),
                         [](const auto& info) {
                             // Both numbers go into the name because gtest needs distinct names
                             // within a suite, and several cases share a completed count.
                             return testing_support::CaseName(std::to_string(info.param.Completed) +
                                                              " completed level " +
                                                              std::to_string(info.param.Level));
                         });

TEST(HandOver, KeepsTheModesTwoNamesInStep) {
    game::ResetGameState();
    game::HandOver(
        {.Mode = game::kModeParking, .Level = 4, .Truck = 2, .Trailer = 1, .Cargo = 3, .Reward = 900});
    // A reference, not a copy, so the later HandOver and ResetGameState calls show through it.
    const game::RunChoice& choice = game::CurrentRun::Choice;
    EXPECT_EQ(choice.Mode, game::kModeParking);
    EXPECT_FALSE(choice.Offroad);
    EXPECT_EQ(choice.Level, 4);
    EXPECT_EQ(choice.Truck, 2);
    EXPECT_EQ(choice.Trailer, 1);
    EXPECT_EQ(choice.Cargo, 3);
    EXPECT_EQ(choice.Reward, 900);
    // Offroad is not passed in: HandOver has to derive it from Mode, and here it must turn from
    // false to true.
    game::HandOver({.Mode = game::kModeOffroad, .Level = 1});
    EXPECT_TRUE(choice.Offroad);
    game::ResetGameState();
    EXPECT_EQ(choice.Mode, 0);
    EXPECT_FALSE(choice.Offroad);
}

}  // namespace
