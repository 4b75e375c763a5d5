/*
 * Checks which analytics events a finished session sends for its total percentage, by building a
 * score, sending play and share, and comparing the recorded names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cloud/AnalyticsRecorder.h"
#include "session/ResultAnal.h"

namespace {

// Scores whose total percentage is `percent`: the sound channel alone decides.
ExamScoreTotal Total(float percent)
{
    ExamScore sound;
    sound.Score = percent;
    // With a total of 100 the score equals the percentage. The position score stays at its
    // defaults and adds nothing.
    sound.ScoreTotal = 100;
    return ExamScoreTotal(sound, ExamScore());
}

} // namespace

TEST(ResultAnal, EachPlayAndShareIsFiledUnderTheBandOfItsTotal)
{
    struct Case {
        float percent;
        std::vector<std::string> events;
    };
    // The values sit close to the band edges. 99.995 already counts as perfect but 99.9 does not,
    // and 49.99 is not rounded up to a pass. Names are compared exactly as spelled.
    const std::vector<Case> cases = {
        {100, {"tryAgain_resultPerfect", "share_resultPerfect"}},
        {99.995f, {"tryAgain_resultPerfect", "share_resultPerfect"}},
        {99.9f, {"tryAgain_resultPass", "share_resultPass"}},
        {50, {"tryAgain_resultPass", "share_resultPass"}},
        {49.99f, {"tryAgain_resultFail", "share_resultFall"}},
        {0, {"tryAgain_resultFail", "share_resultFall"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        AnalyticsRecorder recorder;
        const ResultAnal anal(Total(c.percent));
        anal.SendPlay();
        anal.SendShare();
        EXPECT_EQ(recorder.Names(), c.events);
    }
    AnalyticsRecorder recorder;
    // Two default scores have no total to divide by, so there is no percentage and no band.
    const ExamScoreTotal none{ExamScore{}, ExamScore{}};
    ResultAnal(none).SendPlay();
    ResultAnal(none).SendShare();
    EXPECT_TRUE(recorder.Names().empty()) << "a session without a percentage sends nothing";
}
