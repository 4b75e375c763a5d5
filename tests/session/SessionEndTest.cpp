/*
 * Checks what happens between a session's end and the moment its result reaches the screen:
 * counting the session, updating the streak, storing a score row and uploading the day's best.
 * Finish drives most tests by giving a view-model a result and running frames until it is
 * published. The tests then read the local tables and the backend, with network state, server day
 * and faults arranged beforehand. Local rows can be read at once, whereas an upload may still be
 * under way after the result is out.
 */
#include "tests/online/OnlineFixture.h"

#include "data/KeyName.h"
#include "data/TableSessionStreak.h"
#include "online/NServerTime.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/cloud/NetworkReachability.h"
#include "platform/core/EngineTime.h"
#include "session/ExamFirstGameAnswerAnalytics.h"
#include "session/MainViewModel.h"

namespace {

// The server's day and the phone's day are set apart on purpose.
const DateTime SERVER_DAY(2024, 3, 5, 10, 0);
const DateTime PHONE_NOW(2024, 3, 5, 9, 30);

struct Tally {
    int hits;
    int unanswered;
    int falseAlarms;
};

// Builds a result as a session would leave it. Score values are worked out by GenerateScore, so it
// must run after both counts are filled.
std::shared_ptr<ExamResult> Scored(Tally sound, Tally position)
{
    auto result = std::make_shared<ExamResult>();
    // The names cross over here: unanswered items go into incorrect, and false alarms go into
    // miss. Only the first joins the total, so {6, 0, 1} gives 6 of 6 with one miss.
    auto fill = [](CountScore& count, Tally t) {
        count.correct = t.hits;
        count.incorrect = t.unanswered;
        count.miss = t.falseAlarms;
    };
    fill(result->SoundCount(), sound);
    fill(result->PositionCount(), position);
    result->GenerateScore();
    return result;
}

// Both share the same position tally, so the sound channel makes the difference: 5 of 6 passes and
// 1 of 6 fails.
std::shared_ptr<ExamResult> Passed() { return Scored({5, 1, 0}, {6, 0, 1}); }
std::shared_ptr<ExamResult> Failed() { return Scored({1, 5, 0}, {6, 0, 1}); }

} // namespace

class SessionEndTest : public OnlineFixture {
protected:
    // Level, duration and interval are values that the stored score row is later expected to
    // repeat. The network is forced online so that uploads depend on the score unless a test says
    // otherwise.
    SessionEndTest()
    {
        NServerTime::SetServerDateTime(SERVER_DAY);
        TableSetting::Update(TableSetting::NLEVEL, "2");
        TableSetting::Update(TableSetting::DURATION, "30");
        TableSetting::Update(TableSetting::INTERVAL, "2.5");
        NetworkReachability::SetOverride(ReachabilityStatus::ViaLocalNetwork);
    }
    // The override is shared by the whole process and would otherwise carry over into other tests.
    ~SessionEndTest() override { NetworkReachability::SetOverride(std::nullopt); }

    // Ends a session on a fresh view-model; true once its result was published.
    bool Finish(const std::shared_ptr<ExamResult>& result, int maxFrames = 2000)
    {
        auto model = MainViewModel::Create();
        bool published = false;
        // The subscription must be kept in a variable to stay active. The flag is declared before
        // it and so outlives the callback that writes to it.
        auto sub = model->ExamResult().Subscribe([&](const std::shared_ptr<ExamResult>& r) {
            EXPECT_EQ(r, result);
            published = true;
        });
        model->OnReceiveExamResult(result);
        // The session counts as done at once, before any frame runs, although its result is
        // published later.
        EXPECT_TRUE(model->IsDoneSession());
        return FrameLoop::RunUntil([&] { return published; }, maxFrames);
    }
    static std::vector<TableScore> ScoreRows()
    {
        return SQLiteDefault::db()->Query<TableScore>("SELECT * FROM ScoreTable");
    }
    static std::vector<TableSessionStreak> Streaks()
    {
        // Sorted by date so that the last row is the newest, which the streak test relies on.
        return SQLiteDefault::db()->Query<TableSessionStreak>("SELECT * FROM SessionStreakTable ORDER BY CurrentDate");
    }
    // Always asks for the fixed server day, whatever day a test has since set.
    static int SessionsToday() { return TableSession::Read(PeriodType::Daily, SERVER_DAY).Session; }
    // The backend belongs to the database's worker: read it only once the worker is idle,
    // or the read races a write still in flight.
    std::size_t DailyDocuments()
    {
        env.database->WaitIdle();
        return StoredIn("Daily", "2024-03-05").size();
    }
    // The fallback text tells a missing row from one that stores an empty value.
    static std::string KeyValue(KeyName key) { return TableKeyValue::Read(key, "<none>").Value; }

    AnalyticsRecorder recorder;
};

TEST_F(SessionEndTest, APassedSessionStoresItsScoreRowAndUploadsTheDaysBest)
{
    auto result = Passed();
    ASSERT_TRUE(result->IsPassed());
    ASSERT_TRUE(Finish(result));

    auto rows = ScoreRows();
    ASSERT_EQ(rows.size(), 1u);
    const TableScore& row = rows[0];
    const ExamScoreTotal total = result->Score();
    EXPECT_FLOAT_EQ(row.Score, total.Score());
    EXPECT_FLOAT_EQ(row.Percentage, total.Percentage());
    EXPECT_FLOAT_EQ(row.Sound, 5);
    EXPECT_FLOAT_EQ(row.SoundCorrect, 5);
    // The sound tally {5, 1, 0} reads back as 5 correct, no miss and a total of 5 + 1 = 6.
    EXPECT_FLOAT_EQ(row.SoundMiss, 0);
    EXPECT_FLOAT_EQ(row.SoundTotal, 6);
    EXPECT_FLOAT_EQ(row.SoundPercentage, total.Sound.Percentage());
    EXPECT_FLOAT_EQ(row.Position, 6);
    EXPECT_FLOAT_EQ(row.PositionCorrect, 6);
    EXPECT_FLOAT_EQ(row.PositionMiss, 1);
    EXPECT_FLOAT_EQ(row.PositionTotal, 6);
    EXPECT_FLOAT_EQ(row.PositionPercentage, total.Position.Percentage());
    EXPECT_EQ(row.NLevel, 2);
    EXPECT_FLOAT_EQ(row.Duration, 30);
    EXPECT_FLOAT_EQ(row.Interval, 2.5);
    EXPECT_EQ(row.CreatedAtDate, SERVER_DAY.Date());
    EXPECT_EQ(row.CreatedAtDateTime, DateTime());

    EXPECT_EQ(SessionsToday(), 1);
    EXPECT_EQ(KeyValue(KeyName::KeyIsSendLeaderboard), "True");
    EXPECT_EQ(DailyDocuments(), 1u);
}

TEST_F(SessionEndTest, AFailedSessionCountsButStoresNoScoreAndUploadsNothing)
{
    ASSERT_TRUE(Finish(Failed()));
    EXPECT_TRUE(ScoreRows().empty());
    EXPECT_EQ(SessionsToday(), 1);
    EXPECT_EQ(Streaks().size(), 1u);
    // The flag is "True" after a failed session as well, so it does not show that anything was
    // uploaded. The document count below does.
    EXPECT_EQ(KeyValue(KeyName::KeyIsSendLeaderboard), "True");
    EXPECT_EQ(DailyDocuments(), 0u);
}

TEST_F(SessionEndTest, TheUploadGoesOutOnlyOnlineAndAboveTheDaysBest)
{
    struct Case {
        const char* name;
        bool online;
        float earlierBest; // < 0: no earlier row
        bool uploads;
    };
    // Taken from the same tallies as the sessions below, so "equals the best" is an exact tie and
    // one point either way is clearly better or worse.
    const float points = Passed()->Score().Score();
    const std::vector<Case> cases = {
        {"first of the day", true, -1, true},
        {"beats the best", true, points - 1, true},
        {"equals the best", true, points, false},
        {"below the best", true, points + 1, false},
        {"offline", false, -1, false},
    };
    // Each case on a server day of its own, so no case sees another's documents.
    DateTime day = SERVER_DAY;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The day moves on before the first case too, so the cases use 6 to 10 March.
        day = day.AddDays(1);
        NServerTime::SetServerDateTime(day);
        if (c.earlierBest >= 0) {
            // Writes the earlier best as a local row, which also explains why two rows are
            // expected further down when one was given.
            AddScore(day, c.earlierBest);
        }
        NetworkReachability::SetOverride(
            c.online ? ReachabilityStatus::ViaLocalNetwork : ReachabilityStatus::NotReachable);
        ASSERT_TRUE(Finish(Passed()));
        EXPECT_EQ(
            StoredIn("Daily", LeaderboardService::CreatePeriod(PeriodType::Daily, day)).size(), c.uploads ? 1u : 0u);
        // The row goes in whatever happens to the upload.
        EXPECT_EQ(SQLiteDefault::db()
                      ->Query<TableScore>("SELECT * FROM ScoreTable WHERE CreatedAtDate=?", {SQLiteValue(day.Date())})
                      .size(),
            c.earlierBest >= 0 ? 2u : 1u);
    }
}

TEST_F(SessionEndTest, ASlowUploadHoldsTheResultFiveSecondsAtMost)
{
    // The delay of ten is twice the wait allowed for an upload, so the result has to come out
    // through the time limit.
    env.Faults(Env::Slow(10));
    const double start = EngineTime::Time();
    ASSERT_TRUE(Finish(Passed(), 60 * 8));
    const double waited = EngineTime::Time() - start;
    EXPECT_GE(waited, MainViewModel::UPLOAD_LIMIT_SECONDS);
    EXPECT_LT(waited, MainViewModel::UPLOAD_LIMIT_SECONDS + 0.5);
    EXPECT_EQ(ScoreRows().size(), 1u);

    // The upload itself was not stopped.
    FrameLoop::RunFor(6);
    EXPECT_EQ(DailyDocuments(), 1u);
}

TEST_F(SessionEndTest, AFailingStepNeverKeepsTheResultFromThePlayer)
{
    // Two independent steps are broken: writes to the backend fail, and the streak has no table to
    // go into.
    env.Faults(Env::Failing("add,set"));
    SQLiteDefault::db()->Execute("DROP TABLE SessionStreakTable", {});
    ASSERT_TRUE(Finish(Passed()));
    // The steps after the failing one still ran.
    EXPECT_EQ(SessionsToday(), 1);
    EXPECT_EQ(ScoreRows().size(), 1u);
}

TEST_F(SessionEndTest, AResultThatArrivesAfterTheScreenHasGoneIsDropped)
{
    env.Faults(Env::Slow(1));
    bool published = false;
    {
        // Leaving this block destroys the subscription and then the model while the upload is
        // still delayed. The result is no longer delivered, but the upload and the score row must
        // still be completed.
        auto model = MainViewModel::Create();
        auto sub = model->ExamResult().Subscribe([&](const auto&) { published = true; });
        model->OnReceiveExamResult(Passed());
    }
    FrameLoop::RunFor(3);
    EXPECT_FALSE(published);
    EXPECT_EQ(DailyDocuments(), 1u);
    EXPECT_EQ(ScoreRows().size(), 1u);
}

TEST_F(SessionEndTest, TheStreakCountsPhoneDaysAndTheSessionCountServerDays)
{
    struct Step {
        DateTime phone;
        int streaks; // rows
        int lastStreak; // Streak of the newest row
    };
    // Two hours later is still 5 March, so the streak stays at 1. On 6 March the same row grows to
    // 2. On 8 March, with the 7th missed, a second row starts at 1.
    const std::vector<Step> steps = {
        {PHONE_NOW, 1, 1}, {PHONE_NOW.AddHours(2), 1, 1}, // same day again
        {PHONE_NOW.AddDays(1), 1, 2}, // the next day carries on
        {PHONE_NOW.AddDays(3), 2, 1}, // a missed day starts anew
    };
    for (const auto& s : steps) {
        DateTime::SetNowForTests(s.phone);
        // Failed sessions are used because a streak counts days played, not days passed.
        ASSERT_TRUE(Finish(Failed()));
        auto rows = Streaks();
        ASSERT_EQ(static_cast<int>(rows.size()), s.streaks) << s.phone.ToString();
        EXPECT_EQ(rows.back().Streak, s.lastStreak) << s.phone.ToString();
        EXPECT_EQ(rows.back().CurrentDate, s.phone.Date());
    }
    // Every session went to the stored server day.
    EXPECT_EQ(SessionsToday(), 4);
}

TEST_F(SessionEndTest, TheFirstCompletionIsReportedOncePerInstall)
{
    // Each temporary takes its state when it is built, so one made before any session may still
    // send and one made after may not.
    EXPECT_TRUE(ExamFirstGameAnswerAnalytics().SendAnalytics);
    // The first session fails and still counts as the first completion. The passed one after it
    // must not report again.
    ASSERT_TRUE(Finish(Failed()));
    ASSERT_TRUE(Finish(Passed()));
    auto names = recorder.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "complete_1"), 1);
    EXPECT_EQ(KeyValue(KeyName::Complete1), "True");
    EXPECT_FALSE(ExamFirstGameAnswerAnalytics().SendAnalytics);
}

TEST_F(SessionEndTest, VerdictsGoOutOnTheirChannelsWithTheirEvents)
{
    auto model = MainViewModel::Create();
    std::vector<EnumQuestResult> sound, position;
    auto s1 = model->SoundResult().Subscribe([&](EnumQuestResult r) { sound.push_back(r); });
    auto s2 = model->PositionResult().Subscribe([&](EnumQuestResult r) { position.push_back(r); });
    // Declared before the subscription that refers to it, so it is still alive whenever that
    // callback runs.
    ExamFirstGameAnswerAnalytics first;
    auto s3 = model->PositionResult().Subscribe([&](EnumQuestResult r) { first.SendPosition(r); });

    model->OnQuestResult(EnumQuestType::Position, EnumQuestResult::Correct);
    model->OnQuestResult(EnumQuestType::Sound, EnumQuestResult::Miss);
    model->OnQuestResult(EnumQuestType::Position, EnumQuestResult::Wrong);
    EXPECT_EQ(sound, (std::vector<EnumQuestResult>{EnumQuestResult::Miss}));
    EXPECT_EQ(position, (std::vector<EnumQuestResult>{EnumQuestResult::Correct, EnumQuestResult::Wrong}));
    // Three verdicts went out, but only the correct one leaves events. The miss and the wrong
    // answer add none.
    EXPECT_EQ(recorder.Names(),
        (std::vector<std::string>{"answerCorrect", "answerCorrect_game1", "answerCorrect_game1_position"}));
    // A type outside the known channels throws instead of being dropped silently.
    EXPECT_THROW(model->OnQuestResult(static_cast<EnumQuestType>(7), EnumQuestResult::Correct), std::out_of_range);
}
