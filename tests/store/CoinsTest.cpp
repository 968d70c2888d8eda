/*
 * Checks coin sums and doublings against results written out by hand: anything past either end of
 * int must come back as INT_MAX or INT_MIN.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Coins.h"

namespace {

TEST(Coins, AddSaturatesInsteadOfWrapping) {
    struct Case {
        int balance;
        long long delta;
        int expected;
    };
    // The LLONG rows with 5 and -5 overflow even a 64-bit sum, so widening before the clamp is not
    // enough.
    const Case cases[] = {
        {500, 200, 700},
        {100, -100, 0},
        {0, -100, -100},  // a spend the caller did not guard still just subtracts
        {INT_MAX - 10, 200, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MIN + 5, -100, INT_MIN},
        {5, LLONG_MAX, INT_MAX},
        {-5, LLONG_MIN, INT_MIN},
        {INT_MAX, LLONG_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Coins::saturatingAdd(c.balance, c.delta), c.expected)
            << c.balance << " + " << c.delta;
    }
}

TEST(Coins, DoubleSaturates) {
    // INT_MAX / 2 + 1 is the smallest balance whose double passes INT_MAX, by one.
    const std::pair<int, int> cases[] = {
        {0, 0}, {250, 500}, {INT_MAX / 2 + 1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    for (auto [balance, expected] : cases) {
        EXPECT_EQ(Coins::saturatingDouble(balance), expected) << balance;
    }
}

}  // namespace
