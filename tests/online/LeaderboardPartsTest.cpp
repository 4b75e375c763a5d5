/*
 * Checks the small display helpers of the leaderboard, which need neither a database nor a
 * fixture: number and countdown texts, and the one-time scroll marks kept per ranking.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "online/RankItemView.h"
#include "online/ScoreFormat.h"
#include "online/ScoreTimerBase.h"
#include "online/ShouldSnap.h"

namespace {

TEST(ScoreFormat, WholeNumbersRoundHalvesAwayFromZero)
{
    struct Case {
        double value;
        const char* text;
    };
    // printf's %.0f gives 812, 2 and 0 for the halves here.
    for (const Case& c : {Case{812.4, "812"}, Case{812.5, "813"}, Case{812.6, "813"}, Case{2.5, "3"}, Case{0.5, "1"},
             Case{-2.5, "-3"}, Case{-0.4, "0"}, Case{0, "0"}, Case{99999.5, "100000"}}) {
        // Halves move away from zero, so 2.5 gives 3 and -2.5 gives -3. A value that rounds to
        // zero loses its sign: -0.4 reads "0", not "-0".
        EXPECT_EQ(ScoreFormat::WholeNumber(c.value), c.text) << c.value;
    }
    EXPECT_EQ(ScoreFormat::WholeNumber(std::nan("")), "-");
}

TEST(ScoreFormat, TheFigureFollowsTheRankingKey)
{
    Score s;
    s.Points = 812.5f;
    s.Session = 12;
    EXPECT_EQ(RankItemView::GetScore(s, ScoreType::Points), "813");
    EXPECT_EQ(RankItemView::GetScore(s, ScoreType::Session), "12");
    // Sessions keep their fraction, unlike points, where 812.5 was rounded to 813.
    s.Session = 12.5f;
    EXPECT_EQ(RankItemView::GetScore(s, ScoreType::Session), "12.5");
    EXPECT_EQ(RankItemView::GetScore(s, static_cast<ScoreType>(7)), "");
}

TEST(ScoreTimerLabel, DaysHideTheSecondsAndTheLastDayShowsThem)
{
    using std::chrono::seconds;
    struct Case {
        seconds left;
        const char* label;
    };
    const seconds day(86400);
    for (const Case& c : {Case{2 * day + seconds(3 * 3600 + 4 * 60 + 5), "R 2d 3h 4m"},
             Case{seconds(3 * 3600 + 4 * 60 + 5), "R 3h 4m 5s"}, Case{day, "R 1d 0h 0m"},
             Case{day - seconds(1), "R 23h 59m 59s"}, Case{seconds(0), "R 0h 0m 0s"}}) {
        // The first case is 183845 seconds: 2 days, 3 hours, 4 minutes, with the last 5 seconds
        // dropped. Exactly 86400 already counts as a day; one second less switches to the form
        // with seconds.
        EXPECT_EQ(ScoreTimerBase::Label("R", c.left), c.label) << c.left.count();
    }
}

TEST(ShouldSnap, EachRankingScrollsOnceAndOnlyWhenAsked)
{
    ShouldSnap on(true);
    ASSERT_EQ(ShouldSnap::Keys().size(), 6u);
    for (const auto& key : ShouldSnap::Keys()) {
        // Reading by index leaves the mark in place; Pop returns it and clears it, so the second
        // Pop is false.
        EXPECT_TRUE(on[key]);
        EXPECT_TRUE(on.Pop(key)) << key;
        EXPECT_FALSE(on.Pop(key)) << key;
    }
    // An unknown key reads false even though this object was built with true.
    EXPECT_FALSE(on["PointsMonthly"]);
    EXPECT_FALSE(on.Pop("PointsMonthly"));

    ShouldSnap off(false);
    EXPECT_FALSE(off.Pop("PointsDaily"));
    // Set can arm a single key after construction.
    off.Set("PointsDaily", true);
    EXPECT_TRUE(off.Pop("PointsDaily"));
}

} // namespace
