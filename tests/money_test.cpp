/*
 * Checks that adding an amount to a balance stops at the limits of int instead of wrapping, with
 * one parameterised test run over a table of balances, amounts and expected sums.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/state/money.h"
#include "tests/case_names.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct MoneyCase {
    int Balance;
    int Amount;
    int Expected;
};

class AddMoneyTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(AddMoneyTest, AddsWithoutWrapping) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(game::AddMoney(c.Balance, c.Amount), c.Expected);
}

// The second row lands exactly on kMax, while the third would pass it by 853 and the last would
// fall 190 below kMin, so both are held at the limit.
INSTANTIATE_TEST_SUITE_P(Balances, AddMoneyTest,
                         ::testing::Values(MoneyCase{1000, 400, 1400}, MoneyCase{kMax - 900, 900, kMax},
                                           MoneyCase{kMax - 47, 900, kMax}, MoneyCase{kMax, 200, kMax},
                                           MoneyCase{-500, 200, -300}, MoneyCase{kMin + 10, -200, kMin}),
                         [](const auto& info) {
                             auto number = [](int n) {
                                 // Widened first because the negation of kMin does not fit in an
                                 // int. The sign becomes a word since gtest names cannot hold a
                                 // minus.
                                 return n < 0 ? "minus " + std::to_string(-static_cast<long long>(n))
                                              : std::to_string(n);
                             };
                             return testing_support::CaseName(number(info.param.Balance) + " add " +
                                                              number(info.param.Amount));
                         });

}  // namespace
