/*
 * Pins down two pure functions of RankChecker: how float points become an int, and which key a
 * server day gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "online/RankChecker.h"

TEST(RankChecker, RoundsHalvesToEvenAndReadsBrokenFiguresAsNothing)
{
    // Infinity reads as 0, while a finite 3e9 is beyond int and stops at its maximum.
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float points;
        int rounded;
    } cases[] = {
        {812.5f, 812},
        {813.5f, 814},
        {812.4f, 812},
        {812.6f, 813},
        {2.5f, 2},
        {3.5f, 4},
        {0.4f, 0},
        {0.5f, 0},
        {std::nanf(""), 0},
        {inf, 0},
        {-inf, 0},
        {3e9f, std::numeric_limits<int>::max()},
        {-3e9f, std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RankChecker::RoundedPoints(c.points), c.rounded) << c.points;
    }
}

TEST(RankChecker, KeysTheAnnouncedPointsByTheServerDay)
{
    // The two times are a minute apart, so only the date can change the key.
    EXPECT_EQ(RankChecker::Key(DateTime(2024, 3, 5, 23, 59)), "daily_rank_score_2024-03-05");
    EXPECT_EQ(RankChecker::Key(DateTime(2024, 3, 6, 0, 0)), "daily_rank_score_2024-03-06");
}
