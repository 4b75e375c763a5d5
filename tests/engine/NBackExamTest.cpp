/*
 * Plays whole sessions of NBackExam on a virtual clock, with the quest generator, the timer and
 * the stored settings behind it. Start sets off the trials, the tests press through OnAnswer, and
 * quests, verdicts and the final result come back through the view, which records them with their
 * times. Expected matches are worked out from the recorded quests, not from the exam's own
 * tallies. A timer finishes once, so a test that plays several sessions rebuilds the exam with
 * UseUniform between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/NBackExam.h"
#include "engine/NBackTimer.h"
#include "engine/QuestManager.h"
#include "platform/core/Random.h"
#include "platform/core/Timers.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/EngineDoubles.h"
#include "tests/engine/EngineStore.h"

namespace {

std::string Channel(EnumQuestType t) { return t == EnumQuestType::Sound ? "sound" : "position"; }

// Joined with Channel to form event names such as "sound correct". Here wrong is a match left
// unanswered and miss is a press where nothing matched.
std::string Verdict(EnumQuestResult r)
{
    switch (r) {
    case EnumQuestResult::Correct: return "correct";
    case EnumQuestResult::Miss: return "miss";
    case EnumQuestResult::Wrong: return "wrong";
    case EnumQuestResult::Answered: return "answered";
    }
    return "?";
}

// The events list keeps all three kinds of callback in order of arrival, so tests can check what
// came before what. quests and questTimes grow together, so one index serves both.
class RecordingExamView final : public IExamView {
public:
    void OnReceiveQuest(QuestPtr quest) override
    {
        quests.push_back(quest);
        questTimes.push_back(EngineTime::Time());
        events.push_back({"quest", EngineTime::Time()});
    }
    void OnQuestResult(EnumQuestType questType, EnumQuestResult questResult) override
    {
        events.push_back({Channel(questType) + " " + Verdict(questResult), EngineTime::Time()});
    }
    void OnReceiveExamResult(std::shared_ptr<ExamResult> tExamResult) override
    {
        results.push_back(tExamResult);
        events.push_back({"result", EngineTime::Time()});
    }

    std::vector<QuestPtr> quests;
    std::vector<double> questTimes;
    std::vector<std::shared_ptr<ExamResult>> results;
    std::vector<Event> events;
};

// A whole session on the virtual clock with the real generator and clock, from the
// stored defaults: N = 2, 30 s at 2 s.
class ExamSession : public ::testing::Test {
protected:
    // The store is a member and so is built before this runs. The frames it needs to copy its data
    // are spent before StartClock puts engine time at 0. Seeding gives the generator the same
    // shared values on each run.
    void SetUp() override
    {
        StartClock();
        loading = RegisterLoading();
        Random::InitState(7);
        UseUniform(&Random::Value);
    }

    // Forced repeats follow the given shared values.
    void UseUniform(QuestManager::UniformSource uniform)
    {
        // Replaces the quests, timer and exam together, so call it before Start; whatever the
        // previous exam had under way is dropped.
        quests = std::make_shared<QuestManager>(1234, 2027, std::move(uniform));
        timer = std::make_shared<NBackTimer>(timerView);
        exam = std::make_unique<NBackExam>(view, quests, timer);
    }

    // Whether trial k (from 1) of the recorded ones repeats trial k - N on the channel.
    bool IsMatch(std::size_t k, EnumQuestType channel, std::size_t n = 2) const
    {
        if (k <= n) {
            return false;
        }
        // k counts from 1 and the vector from 0: for trial 3 at n = 2, quests[2] is compared with
        // quests[0].
        const IQuest& now = *view.quests[k - 1];
        const IQuest& back = *view.quests[k - 1 - n];
        return back.IsCorrect(channel, now);
    }

    // Presses `delay` seconds after every trial each channel that matches.
    void PressEveryMatch(double delay)
    {
        // The counter sits behind a shared_ptr because a lambda's by-value captures are const,
        // while this one must remember the last trial handled from frame to frame.
        FrameLoop::AddHook(FramePhase::Update, [this, delay, pressed = std::make_shared<std::size_t>(0)] {
            const std::size_t k = view.quests.size();
            // Before the first trial k and *pressed are both 0, so the check returns before back()
            // can be called on an empty list. EPSILON lets a frame that falls a rounding error
            // short of the delay still count.
            if (k == *pressed || EngineTime::Time() + EngineTime::EPSILON < view.questTimes.back() + delay) {
                return;
            }
            *pressed = k;
            for (EnumQuestType channel : {EnumQuestType::Sound, EnumQuestType::Position}) {
                if (IsMatch(k, channel)) {
                    exam->OnAnswer(channel);
                }
            }
        });
    }

    // Gives the number of matches among the first upTo trials. The first n trials add nothing, as
    // they have no trial n back.
    int Matches(EnumQuestType channel, std::size_t upTo) const
    {
        int matches = 0;
        for (std::size_t k = 1; k <= upTo; ++k) {
            matches += IsMatch(k, channel);
        }
        return matches;
    }

    // Members are destroyed in reverse order: the exam and timer go before the views they report
    // to, and the store, which they read settings from, goes last.
    EngineStore store;
    RecordingTimerView timerView;
    std::shared_ptr<RecordingLoading> loading;
    RecordingExamView view;
    std::shared_ptr<QuestManager> quests;
    std::shared_ptr<NBackTimer> timer;
    std::unique_ptr<NBackExam> exam;
};

const auto ALWAYS = [] { return 0.0f; };

} // namespace

TEST_F(ExamSession, APerfectPlayerScoresEveryMatchOfTheDefaultSession)
{
    PressEveryMatch(1.0);
    exam->Start();
    RunTo(40);

    // 30 s at 2 s gives 15 trials. The first comes one interval after Start, so they fall at 2, 4
    // and so on up to 30.
    ASSERT_EQ(view.quests.size(), 15u);
    for (std::size_t k = 0; k < 15; ++k) {
        EXPECT_DOUBLE_EQ(view.questTimes[k], 2.0 * static_cast<double>(k + 1));
    }
    ASSERT_EQ(view.results.size(), 1u);
    // The tick after the last trial, at 32.0, puts up the overlay, and the result follows 1.5 s
    // later.
    EXPECT_DOUBLE_EQ(view.events.back().time, 33.5);
    ASSERT_EQ(loading->shows.size(), 1u);
    EXPECT_DOUBLE_EQ(loading->shows[0], 32.0);

    const ExamResult& result = *view.results[0];
    const int sound = Matches(EnumQuestType::Sound, 15);
    const int position = Matches(EnumQuestType::Position, 15);
    // Without a match on a channel the equalities below would hold as 0 = 0 and prove nothing.
    ASSERT_GT(sound, 0);
    ASSERT_GT(position, 0);
    EXPECT_EQ(result.SoundCount().Correct(), sound);
    EXPECT_EQ(result.SoundCount().total, sound);
    EXPECT_EQ(result.PositionCount().Correct(), position);
    EXPECT_EQ(result.PositionCount().total, position);
    EXPECT_EQ(result.SoundCount().Miss() + result.SoundCount().Incorrect(), 0);
    EXPECT_FLOAT_EQ(result.Score().Percentage(), 100.0f);
    // With no false alarms and no unanswered matches, the points are simply matches * N / D * 100
    // over both channels.
    EXPECT_FLOAT_EQ(result.Score().Score(), static_cast<float>(sound + position) * 2 / 30 * 100);
    EXPECT_TRUE(result.IsPassed());
}

TEST_F(ExamSession, UnansweredMatchesAreReportedBeforeTheNextTrialButNotAfterTheLast)
{
    UseUniform(ALWAYS); // every trial from the third repeats on both channels
    exam->Start();
    RunTo(40);

    // Trial 4's tick: the third trial's two misses, sound first, then the new trial.
    std::vector<std::string> at8;
    for (const Event& e : view.events) {
        if (e.time == 8.0) {
            at8.push_back(e.what);
        }
    }
    EXPECT_EQ(at8, (std::vector<std::string>{"sound wrong", "position wrong", "quest"}));

    const ExamResult& result = *view.results.at(0);
    // Trials 3 to 14 are reported; the last trial's match never is.
    EXPECT_EQ(result.SoundCount().Incorrect(), 12);
    EXPECT_EQ(result.PositionCount().Incorrect(), 12);
    // The total field counts matches as they are presented, trials 3 to 15, which makes 13.
    // Total() counts those decided, and the last one was neither pressed nor reported, which
    // leaves 12.
    EXPECT_EQ(result.SoundCount().total, 13);
    EXPECT_EQ(result.SoundCount().Total(), 12);
    EXPECT_FLOAT_EQ(result.Score().Percentage(), 0.0f);
    EXPECT_FALSE(result.IsPassed());
    // The result at 33.5 is the last thing the view hears of, although the clock runs on to 40.
    for (const Event& e : view.events) {
        EXPECT_LE(e.time, 33.5) << e.what;
    }
}

TEST_F(ExamSession, PressesAreJudgedOncePerChannelAndTrial)
{
    UseUniform(ALWAYS);
    exam->Start();
    RunTo(3.0); // trial 1: nothing N back
    exam->OnAnswer(EnumQuestType::Sound);
    RunTo(7.0); // trial 3: a repeat on both channels
    exam->OnAnswer(EnumQuestType::Sound);
    // A second press on the same channel in the same trial reaches the view with no verdict at
    // all, so the list below holds no "sound answered".
    exam->OnAnswer(EnumQuestType::Sound);
    exam->OnAnswer(EnumQuestType::Position);
    RunTo(8.5); // trial 4: the tick reported nothing for the answered trial 3
    exam->OnAnswer(EnumQuestType::Position);
    RunTo(10.5); // trial 5: only trial 4's sound went unanswered
    exam->Stop();

    std::vector<std::string> verdicts;
    for (const Event& e : view.events) {
        if (e.what != "quest") {
            verdicts.push_back(e.what);
        }
    }
    // In order: the press in trial 1, the first press on each channel in trial 3, the position
    // press in trial 4, and then trial 4's sound, reported by the tick at 10.0.
    EXPECT_EQ(verdicts,
        (std::vector<std::string>{
            "sound miss", "sound correct", "position correct", "position correct", "sound wrong"}));
}

TEST_F(ExamSession, PressesOnTheLastTrialCountUntilTheScoring)
{
    UseUniform(ALWAYS);
    exam->Start();
    RunTo(33.0); // in the finish's wait
    exam->OnAnswer(EnumQuestType::Sound);
    RunTo(34.0);
    ASSERT_EQ(view.results.size(), 1u);
    const ExamResult& result = *view.results[0];
    EXPECT_EQ(result.SoundCount().Correct(), 1);
    EXPECT_FLOAT_EQ(result.Score().Sound.Score, 1.0f * 2 / 30 * 100);
    // The result is the last event, so the late press's verdict sits just before it and was
    // counted in the scoring.
    EXPECT_EQ(view.events[view.events.size() - 2].what, "sound correct");
}

TEST_F(ExamSession, PressesOutsideARunAreIgnored)
{
    exam->OnAnswer(EnumQuestType::Sound);
    exam->Start();
    RunTo(5.0);
    exam->Stop();
    exam->OnAnswer(EnumQuestType::Position);
    RunTo(40.0);
    // The two trials at 2.0 and 4.0 are all that is recorded. Neither press leaves a verdict, and
    // a stopped run delivers no result.
    EXPECT_EQ(Names(view.events), (std::vector<std::string>{"quest", "quest"}));
}

TEST_F(ExamSession, APauseAndContinueRestartsFromTheFirstTrialWithZeroTallies)
{
    UseUniform(ALWAYS);
    exam->Start();
    RunTo(7.0);
    exam->OnAnswer(EnumQuestType::Sound); // trial 3, a hit for the abandoned run
    exam->Stop();
    RunTo(10.0);
    store.Store(TableSetting::INTERVAL, "2.5"); // changed in the pause
    exam->Start();
    RunTo(12.6);
    // The first trial of the new run has nothing N back.
    exam->OnAnswer(EnumQuestType::Position);
    RunTo(60.0);

    // The first run played 3 trials, at 2, 4 and 6. The second reads the new interval at its
    // Start, so 30 / 2.5 = 12 trials follow, the first at 10 + 2.5 and the last at 10 + 12 * 2.5 =
    // 40.
    ASSERT_EQ(view.quests.size(), 3u + 12u);
    EXPECT_DOUBLE_EQ(view.questTimes[3], 12.5);
    EXPECT_DOUBLE_EQ(view.questTimes.back(), 40.0);
    ASSERT_EQ(view.results.size(), 1u);
    // The finish begins one interval after the last trial, at 42.5, and the result comes 1.5 s
    // after that.
    EXPECT_DOUBLE_EQ(view.events.back().time, 44.0);
    const ExamResult& result = *view.results[0];
    // The hit at 7.0 belonged to the stopped run, and Start cleared it.
    EXPECT_EQ(result.SoundCount().Correct(), 0);
    EXPECT_EQ(result.PositionCount().Miss(), 1);
    // Trials 3 to 11 of the new run went unanswered.
    EXPECT_EQ(result.SoundCount().Incorrect(), 9);
}

TEST_F(ExamSession, ARestartWhileTheFinishIsPendingStillDeliversTheRunThatEnded)
{
    PressEveryMatch(1.0);
    exam->Start();
    RunTo(32.5); // the overlay is up
    exam->Stop();
    RunTo(33.0);
    // The finish began with the tick at 32.0, so this Start adds no trials and must not clear the
    // tallies either; the result due at 33.5 still carries them.
    exam->Start();
    RunTo(70.0);

    EXPECT_EQ(view.quests.size(), 15u);
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_DOUBLE_EQ(view.events.back().time, 33.5);
    const ExamResult& result = *view.results[0];
    EXPECT_EQ(result.SoundCount().Correct(), Matches(EnumQuestType::Sound, 15));
    EXPECT_FLOAT_EQ(result.Score().Percentage(), 100.0f);
}

// Whole trials of the stored interval, read in double precision: 30 s at 1.2 s fits 25
// trials exactly, while 1.2 read as a float is a hair longer and would lose the last one.
TEST_F(ExamSession, WholeTrialsOfTheStoredIntervalArePlayed)
{
    struct Case {
        const char* interval;
        std::size_t trials;
        double played;
        double step;
    };
    // 30 / 2.2 is 13.6, so 13 trials are played, lasting 13 * 2.2 = 28.6 s, and the rest of the
    // duration is dropped.
    for (const Case& c : {Case{"2.2", 13, 28.6, 2.2}, Case{"1.2", 25, 30.0, 1.2}}) {
        SCOPED_TRACE(c.interval);
        store.Store(TableSetting::INTERVAL, c.interval);
        UseUniform(&Random::Value);
        // Assigning empties the lists but keeps the same object, the one the exam was built to
        // report to.
        view = RecordingExamView();
        loading->shows.clear();
        // Engine time runs on from one case to the next, so times are compared as offsets from
        // here. The 40 s allowed cover the longest case, 30 + 1.2 + 1.5 = 32.7.
        const double t0 = EngineTime::Time();
        exam->Start();
        RunTo(t0 + 40.0);

        ASSERT_EQ(view.quests.size(), c.trials);
        // The tolerance is one frame, since a multiple of the interval may be reached a frame late
        // through rounding.
        EXPECT_NEAR(view.questTimes.back() - t0, c.played, 1.0 / 60);
        EXPECT_FLOAT_EQ(timerView.initialized, static_cast<float>(c.played));
        ASSERT_EQ(loading->shows.size(), 1u);
        EXPECT_NEAR(loading->shows[0] - t0, c.played + c.step, 1.0 / 60);
        ASSERT_EQ(view.results.size(), 1u);
        EXPECT_NEAR(view.events.back().time - t0, c.played + c.step + 1.5, 1.0 / 60);
    }
}

TEST_F(ExamSession, AnIntervalThatIsNotPositiveEndsTheSessionWithAFailingResult)
{
    for (const char* interval : {"0", "-2", "", "abc"}) {
        SCOPED_TRACE(interval);
        store.Store(TableSetting::INTERVAL, interval);
        view = RecordingExamView();
        exam->Start();
        // The finish begins at once here, so 3 s are enough for its 1.5 s wait.
        RunTo(EngineTime::Time() + 3.0);
        exam->Stop();
        EXPECT_TRUE(view.quests.empty());
        ASSERT_EQ(view.results.size(), 1u);
        // With no trials there are no matches to decide, so the percentage is NaN and the pass
        // check has to come out false.
        EXPECT_TRUE(std::isnan(view.results[0]->Score().Percentage()));
        EXPECT_FALSE(view.results[0]->IsPassed());
        // A timer finishes once; the next case needs a fresh one.
        UseUniform(&Random::Value);
    }
    EXPECT_EQ(Timers::Count(), 0u);
}

TEST_F(ExamSession, ADestroyedDriverReceivesNothingMore)
{
    exam->Start();
    RunTo(32.5);
    // At 32.5 the hand-over at 33.5 is still pending, and the fixture's own pointer keeps the
    // timer alive. The timer may therefore still come due after the exam it would call is gone.
    exam.reset();
    RunTo(40.0);
    EXPECT_TRUE(view.results.empty());
}

namespace {

// Stores nothing, because a growing vector would allocate inside the stretch being measured.
class QuietView final : public IExamView {
public:
    void OnReceiveQuest(QuestPtr) override {}
    void OnQuestResult(EnumQuestType, EnumQuestResult) override { ++verdicts; }
    void OnReceiveExamResult(std::shared_ptr<ExamResult>) override {}
    int verdicts = 0;
};

} // namespace

TEST(ExamPress, AllocatesNothing)
{
    EngineStore store;
    StartClock();
    RecordingTimerView timerView;
    QuietView view;
    NBackExam exam(
        view, std::make_shared<QuestManager>(1, 2, [] { return 0.0f; }), std::make_shared<NBackTimer>(timerView));
    exam.Start();
    RunTo(6.5); // trial 3 repeats on both channels

    // Taken after the set-up and the first trials, so that only the presses fall between the two
    // readings.
    const auto before = AllocationCounter::Count();
    exam.OnAnswer(EnumQuestType::Sound);
    exam.OnAnswer(EnumQuestType::Position);
    // The repeated press takes the path without a verdict. It must not allocate either, and it is
    // why three presses give two verdicts.
    exam.OnAnswer(EnumQuestType::Sound);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(view.verdicts, 2);
}
