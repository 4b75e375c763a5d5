/*
 * Checks how tallies of hits, unanswered matches and false alarms become points, percentages, pass
 * and level decisions, and a title. Count builds a CountScore directly for the arithmetic tests,
 * while Scored feeds an ExamResult one answer at a time and then has it scored. Scoring reads the
 * level and duration from the store, and the level decisions read the level again when called. An
 * EngineStore therefore has to be alive, with its settings written, before Scored runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ExamResult.h"
#include "tests/engine/EngineStore.h"

namespace {

// A channel's tallies: hits, unanswered matches, false alarms.
struct Tally {
    int hits;
    int unanswered;
    int falseAlarms;
};

// Writes the fields directly because the setters add at least one per call, which would turn a
// tally of 0 into 1. An unanswered match goes into incorrect and a false alarm into miss.
CountScore Count(Tally t)
{
    CountScore count;
    count.correct = t.hits;
    count.incorrect = t.unanswered;
    count.miss = t.falseAlarms;
    return count;
}

// Makes one Answer call per tallied event; Wrong stands for an unanswered match and Miss for a
// false alarm. GiveQuest is not called, so the count's total field stays out of these tallies and
// percentages rest on hits plus unanswered matches.
void Feed(ExamResult& result, EnumQuestType channel, Tally t)
{
    for (int i = 0; i < t.hits; ++i) {
        result.Answer(channel, EnumQuestResult::Correct);
    }
    for (int i = 0; i < t.unanswered; ++i) {
        result.Answer(channel, EnumQuestResult::Wrong);
    }
    for (int i = 0; i < t.falseAlarms; ++i) {
        result.Answer(channel, EnumQuestResult::Miss);
    }
}

// GenerateScore takes the level and duration stored at that moment, so settings written after this
// returns do not change the points.
ExamResult Scored(Tally sound, Tally position)
{
    ExamResult result;
    Feed(result, EnumQuestType::Sound, sound);
    Feed(result, EnumQuestType::Position, position);
    result.GenerateScore();
    return result;
}

} // namespace

TEST(CountScore, EveryAddCountsAtLeastOneAndTotalIsTheDecidedMatches)
{
    CountScore count;
    // The three calls pass 1, 0 and -4, and each adds 1, which gives the 3 expected below.
    count.SetCorrect(1);
    count.SetCorrect(0);
    count.SetCorrect(-4);
    count.SetIncorrect(3);
    count.SetMiss(1);
    // The total field is a tally of its own. Total() ignores it and adds correct and incorrect, 3
    // + 3 = 6, leaving the miss out.
    count.SetTotal(1);
    EXPECT_EQ(count.Correct(), 3);
    EXPECT_EQ(count.Incorrect(), 3);
    EXPECT_EQ(count.Miss(), 1);
    EXPECT_EQ(count.total, 1);
    EXPECT_EQ(count.Total(), 6);
}

TEST(ExamScore, PointsAndPercentagesInSinglePrecision)
{
    struct Case {
        const char* what;
        Tally tally;
        int n;
        float score;
        float scoreTotal;
        float percentage; // NaN for none
    };
    const float nan = std::nanf("");
    // Points are (hits - false alarms / 2) * N / D * 100, held at 0 or above. The first case gives
    // (4 - 0.5) * 2 / 30 * 100 = 23.33 out of 5 * 2 / 30 * 100 = 33.33, which is 70 percent. In
    // the third, 1 - 1.5 is negative and becomes 0.
    const std::vector<Case> cases{
        {"a hit is worth N / D * 100, a false alarm takes off half", {4, 1, 1}, 2, 23.333334f, 33.333336f, 70.0f},
        {"every match hit", {5, 0, 0}, 2, 33.333336f, 33.333336f, 100.0f},
        {"false alarms never make the score negative", {1, 0, 3}, 2, 0.0f, 6.6666670f, 0.0f},
        {"false alarms without hits score nothing, unanswered matches still count", {0, 2, 3}, 2, 0.0f, 13.333334f,
            0.0f},
        {"nothing decided has no percentage", {0, 0, 5}, 2, 0.0f, 0.0f, nan},
        {"a higher level is worth more per match", {5, 0, 0}, 8, 133.33334f, 133.33334f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ExamScore score(Count(c.tally), c.n, 30.0f);
        EXPECT_FLOAT_EQ(score.Score, c.score);
        EXPECT_FLOAT_EQ(score.ScoreTotal, c.scoreTotal);
        EXPECT_FLOAT_EQ(score.Correct, static_cast<float>(c.tally.hits));
        EXPECT_FLOAT_EQ(score.Incorrect, static_cast<float>(c.tally.unanswered));
        EXPECT_FLOAT_EQ(score.Miss, static_cast<float>(c.tally.falseAlarms));
        EXPECT_FLOAT_EQ(score.Total, static_cast<float>(c.tally.hits + c.tally.unanswered));
        // NaN compares unequal even to itself, so the case with no decided matches needs its own
        // check.
        if (std::isnan(c.percentage)) {
            EXPECT_TRUE(std::isnan(score.Percentage()));
        } else {
            EXPECT_FLOAT_EQ(score.Percentage(), c.percentage);
        }
    }
}

TEST(ExamResult, ScoresWithTheLevelAndDurationStoredAtScoringTime)
{
    EngineStore store;
    ExamResult result;
    Feed(result, EnumQuestType::Sound, {4, 1, 1});
    Feed(result, EnumQuestType::Position, {5, 0, 0});
    // Answered changes neither the points nor the hit count: sound still has 4 hits and 3.5 net
    // below. GiveQuest on the next line raises only the total field.
    result.Answer(EnumQuestType::Sound, EnumQuestResult::Answered);
    result.GiveQuest(EnumQuestType::Position);
    // Scores read 0 until GenerateScore has run, whatever has been tallied.
    EXPECT_FLOAT_EQ(result.Score().Score(), 0.0f);

    store.Store(TableSetting::NLEVEL, "3");
    store.Store(TableSetting::DURATION, "60");
    result.GenerateScore();
    const ExamScoreTotal score = result.Score();
    // Sound earns 3.5 * 3 / 60 * 100 = 17.5 and position 25, together 42.5. Each channel could
    // have earned 25, so the percentage is 42.5 / 50 = 85.
    EXPECT_FLOAT_EQ(score.Sound.Score, 3.5f * 3 / 60 * 100);
    EXPECT_FLOAT_EQ(score.Position.Score, 5.0f * 3 / 60 * 100);
    EXPECT_FLOAT_EQ(score.Score(), 42.5f);
    EXPECT_FLOAT_EQ(score.Percentage(), 85.0f);
    EXPECT_EQ(result.SoundCount().Correct(), 4);
    EXPECT_EQ(result.PositionCount().total, 1);

    // Later tallies do not reach the fixed scores.
    result.Answer(EnumQuestType::Sound, EnumQuestResult::Correct);
    EXPECT_FLOAT_EQ(result.Score().Sound.Score, score.Sound.Score);

    // A level that cannot be read was played as 1 and is scored so.
    store.Store(TableSetting::NLEVEL, "");
    // Scoring again replaces the earlier scores, now with N taken as 1: 5 * 1 / 60 * 100 = 8.33
    // for position.
    result.GenerateScore();
    EXPECT_FLOAT_EQ(result.Score().Position.Score, 5.0f * 1 / 60 * 100);
}

TEST(ExamResult, WorkedSessionPassesAndRaisesTheLevel)
{
    EngineStore store;
    // At the stored defaults of N = 2 and 30 s this is 23.33 + 33.33 = 56.67 points. The channels
    // reach 70 and 100 percent and 85 together, so the session passes, and N may rise because 2 is
    // below the stored maximum of 8.
    const ExamResult result = Scored({4, 1, 1}, {5, 0, 0});
    EXPECT_FLOAT_EQ(result.Score().Score(), 56.666668f);
    EXPECT_EQ(std::lround(result.Score().Score()), 57);
    EXPECT_FLOAT_EQ(result.Score().Percentage(), 85.0f);
    EXPECT_TRUE(result.IsPassed());
    EXPECT_TRUE(result.ShouldLevelUp());
    EXPECT_FALSE(result.ShouldLevelDown());
}

TEST(ExamResult, DecisionsFollowTheThresholdsAndTheStoredBounds)
{
    EngineStore store;
    struct Case {
        const char* what;
        Tally sound;
        Tally position;
        const char* nlevel;
        const char* minimum;
        const char* maximum;
        bool passed;
        bool up;
        bool down;
    };
    // Percentages pool both channels instead of averaging them. In the first case sound has 1.5 of
    // 2 (75) and position 2 of 3 (66.7), and 3.5 of 5 is exactly 70, where the average would be
    // 70.8. In the second, sound's 6.5 of 10 is 65 on paper but counts as just under, so 82.5
    // overall does not save it. For lowering N, 1 of 10 is below 30, while 4 of 13 is 30.8 and
    // keeps it.
    const std::vector<Case> cases{
        {"a total of exactly 70 with both channels at 65 or more passes", {2, 0, 1}, {2, 1, 0}, "2", "1", "8", true,
            true, false},
        {"a channel just under 65 fails whatever the total", {7, 3, 1}, {10, 0, 0}, "2", "1", "8", false, false, false},
        {"a channel with nothing to decide fails", {5, 0, 0}, {0, 0, 0}, "2", "1", "8", false, false, false},
        {"nothing to decide on either channel changes nothing", {0, 0, 2}, {0, 0, 0}, "2", "1", "8", false, false,
            false},
        {"at the maximum N never rises", {5, 0, 0}, {5, 0, 0}, "8", "1", "8", true, false, false},
        {"without a stored maximum N never rises", {5, 0, 0}, {5, 0, 0}, "2", "1", "", true, false, false},
        {"below 30 lowers N", {1, 4, 0}, {0, 5, 0}, "3", "1", "8", false, false, true},
        {"just above 30 keeps N", {4, 9, 0}, {0, 0, 0}, "3", "1", "8", false, false, false},
        {"exactly 30 keeps N", {3, 7, 0}, {0, 0, 0}, "3", "1", "8", false, false, false},
        // Single precision puts three of ten at N = 2 a hair under 30.
        {"three of ten at N = 2 lowers N", {3, 7, 0}, {0, 0, 0}, "2", "1", "8", false, false, true},
        {"at the minimum N never falls", {0, 5, 0}, {0, 5, 0}, "1", "1", "8", false, false, false},
        {"without a stored minimum N still stays at 1 or above", {0, 5, 0}, {0, 5, 0}, "1", "", "8", false, false,
            false},
        {"without a stored minimum N falls from 2", {0, 5, 0}, {0, 5, 0}, "2", "", "8", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so all four settings are written again for each. They must be
        // in place before Scored, which reads the level and duration.
        store.Store(TableSetting::DURATION, "30");
        store.Store(TableSetting::NLEVEL, c.nlevel);
        store.StoreLevelBounds(c.minimum, c.maximum);
        const ExamResult result = Scored(c.sound, c.position);
        EXPECT_EQ(result.IsPassed(), c.passed);
        EXPECT_EQ(result.ShouldLevelUp(), c.up);
        EXPECT_EQ(result.ShouldLevelDown(), c.down);
    }
}

TEST(ExamResult, DecisionsAnswerForTheLevelStoredAtTheCall)
{
    EngineStore store;
    const ExamResult result = Scored({5, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(result.ShouldLevelUp());
    // The points are already fixed at N = 2, but the decision reads the level afresh and finds it
    // at the maximum of 8.
    store.Store(TableSetting::NLEVEL, "8");
    EXPECT_FALSE(result.ShouldLevelUp());
}

TEST(ExamResult, TitleBandsCompareAsGreaterThan)
{
    EngineStore store;
    struct Case {
        const char* what;
        Tally sound;
        Tally position;
        EnumLocalizeName title;
    };
    // A percentage exactly on an edge takes the band beneath it: 12 of 15 is 80 and gets GREAT,
    // 3.5 of 5 is 70 and gets GOOD, 2 of 4 is 50 and gets NICETRY. With nothing to decide the
    // percentage is NaN, which is greater than no threshold and so ends in the lowest band.
    const std::vector<Case> cases{
        {"85", {4, 1, 1}, {5, 0, 0}, EnumLocalizeName::RESULT_MESSAGE_AWESOME},
        {"exactly 80", {12, 3, 0}, {0, 0, 0}, EnumLocalizeName::RESULT_MESSAGE_GREAT},
        {"exactly 70, which passes with both channels at 65", {2, 0, 1}, {2, 1, 0},
            EnumLocalizeName::RESULT_MESSAGE_GOOD},
        {"exactly 50", {2, 2, 0}, {0, 0, 0}, EnumLocalizeName::RESULT_LEVEL_NICETRY},
        {"exactly 20", {3, 12, 0}, {0, 0, 0}, EnumLocalizeName::RESULT_MESSAGE_NEVER_GIVE_UP},
        {"nothing to decide", {0, 0, 0}, {0, 0, 0}, EnumLocalizeName::RESULT_MESSAGE_NEVER_GIVE_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ExamResult result = Scored(c.sound, c.position);
        EXPECT_EQ(result.GetResultTitle(), LocalizeManager::GetText(c.title));
    }
    // The table compares two lookups, which would agree even on a wrong text. This literal pins
    // the English wording itself.
    EXPECT_EQ(Scored({4, 1, 1}, {5, 0, 0}).GetResultTitle(), "Outstanding!");
}
