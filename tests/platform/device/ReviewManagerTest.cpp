/*
 * Drives the review prompt through the fixture's app and checks what the user sees, what the
 * caller hears and what is stored. Request obtains a flow answer, Launch passes its info on and
 * reports whether the card is up, and the tests then tap the card by path. Completions arrive in
 * later frames, so frames must run before launchesDone is compared. Results are read back from the
 * quota file and from the recorded "review" calls, while the quota table exercises ReviewQuota
 * directly with a fixed time.
 */
#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WallClock.h"

#include "platform/device/ReviewManager.h"
#include "platform/device/ReviewQuota.h"
#include "platform/ui/Button.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/LogCapture.h"

namespace {

const char* CARD = "DeviceCanvas/ReviewPrompt/Card";

class ReviewManagerTest : public DeviceFixture {
protected:
    // Asks for a flow and waits for the answer.
    ReviewRequest Request()
    {
        std::optional<ReviewRequest> answer;
        ReviewManager().RequestReviewFlow([&](const ReviewRequest& r) { answer = r; });
        EXPECT_FALSE(answer.has_value()); // never inside the call
        EXPECT_TRUE(app->RunUntil([&] { return answer.has_value(); }, 600));
        // A failed EXPECT does not stop this helper, so a timeout still gets here; the fallback
        // avoids reading an empty optional.
        return answer.value_or(ReviewRequest{"no answer", {}});
    }

    // Requests and launches; returns whether the card came up.
    bool Launch()
    {
        const ReviewRequest r = Request();
        EXPECT_TRUE(r.IsSuccessful()) << r.error;
        ReviewManager().LaunchReviewFlow(r.info, [this] { ++launchesDone; });
        // The card is looked for one frame after the launch. A false result also covers a refused
        // launch, and waiting for the completion is left to the caller.
        app->RunFrames(1);
        return ReviewManager::IsShowing();
    }

    static std::string At(const std::string& path) { return std::string(CARD) + "/" + path; }

    // Counts completions whether or not a card came up. It adds up over a whole test, so expected
    // values are running totals.
    int launchesDone = 0;
};

} // namespace

TEST_F(ReviewManagerTest, ARatingIsChosenThenSubmittedAndTheStoreAsksNoMore)
{
    ASSERT_TRUE(Launch());
    auto* submit = app->Find(At("SubmitButton"))->GetComponent<Button>();
    // Submit waits for a star.
    EXPECT_FALSE(submit->Interactable());
    app->Tap(At("SubmitButton"));
    EXPECT_TRUE(ReviewManager::IsShowing());
    app->Tap(At("Star4"));
    EXPECT_TRUE(submit->Interactable());
    app->Tap(At("SubmitButton"));
    EXPECT_FALSE(ReviewManager::IsShowing());
    EXPECT_EQ(launchesDone, 0); // in a later frame
    app->RunFrames(2);
    EXPECT_EQ(launchesDone, 1);

    // A fresh object loaded from the file shows that the rating was written out, not just held in
    // memory.
    ReviewQuota stored;
    stored.Load(ReviewQuota::FilePath());
    EXPECT_EQ(stored.Rating(), 4);
    EXPECT_EQ(stored.Shown().size(), 1u);
    // Once rated, a launch shows nothing but still completes.
    EXPECT_FALSE(Launch());
    app->RunFrames(2);
    EXPECT_EQ(launchesDone, 2);
    EXPECT_EQ(Calls("review").back(), "launch:quota");
}

TEST_F(ReviewManagerTest, NotNowAndBackCloseWithoutARatingAndTheGameHearsNoBack)
{
    ASSERT_TRUE(Launch());
    // A star chosen but not submitted must leave the stored rating at 0.
    app->Tap(At("Star5"));
    app->Tap(At("NotNowButton"));
    app->RunFrames(2);
    EXPECT_EQ(launchesDone, 1);
    ASSERT_TRUE(Launch());
    EXPECT_FALSE(BackReachesGame());
    EXPECT_FALSE(ReviewManager::IsShowing());
    app->RunFrames(2);
    EXPECT_EQ(launchesDone, 2);
    ReviewQuota stored;
    stored.Load(ReviewQuota::FilePath());
    EXPECT_EQ(stored.Rating(), 0);
    // Both dismissed cards count as shows, though neither gave a rating.
    EXPECT_EQ(stored.Shown().size(), 2u);
}

TEST_F(ReviewManagerTest, TheQuotaOfAStore)
{
    const std::int64_t DAY = 86400;
    // A fixed time keeps the cases independent of the day the test runs.
    const std::int64_t now = 1'800'000'000;
    struct Case {
        const char* name;
        std::vector<std::int64_t> shownDaysAgo;
        double minDaysBetween;
        bool allowed;
    };
    // With the default limits, shows 1, 100 and 300 days ago use up the allowance. Moving the
    // oldest to 366 days ago leaves two that count, so another is allowed.
    const std::vector<Case> cases = {
        {"fresh install", {}, 0, true},
        {"two this year", {10, 200}, 0, true},
        {"three this year", {1, 100, 300}, 0, false},
        {"three, one past the year", {1, 100, 366}, 0, true},
        {"too soon after the last", {5}, 30, false},
        {"long enough after the last", {31}, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewQuota q;
        q.minDaysBetween = c.minDaysBetween;
        for (auto days : c.shownDaysAgo) {
            q.RecordShown(now - days * DAY);
        }
        EXPECT_EQ(q.Allows(now), c.allowed);
    }
}

TEST_F(ReviewManagerTest, AFullQuotaShowsNothingAndTheFourthLaunchStillCompletes)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Launch());
        app->Tap(At("NotNowButton"));
    }
    EXPECT_FALSE(Launch());
    app->RunFrames(2);
    // Three dismissed cards and one refused launch make four completions.
    EXPECT_EQ(launchesDone, 4);
}

TEST_F(ReviewManagerTest, AnInfoServesOneLaunch)
{
    const ReviewRequest r = Request();
    ReviewManager().LaunchReviewFlow(r.info, [this] { ++launchesDone; });
    app->RunFrames(1);
    app->Tap(At("NotNowButton"));
    // The info was spent by the first launch, so this one and the default-constructed one below
    // are refused as invalid, yet both still complete.
    ReviewManager().LaunchReviewFlow(r.info, [this] { ++launchesDone; });
    ReviewManager().LaunchReviewFlow(ReviewInfo(), [this] { ++launchesDone; });
    app->RunFrames(2);
    EXPECT_FALSE(ReviewManager::IsShowing());
    EXPECT_EQ(launchesDone, 3);
    const auto calls = Calls("review");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "launch:invalid_info"), 2);
}

TEST_F(ReviewManagerTest, InjectedDelayAndError)
{
    Set("BRIMVALE_DEVICE_REVIEW_DELAY_SECONDS", "2");
    bool answered = false;
    ReviewManager().RequestReviewFlow([&](const ReviewRequest&) { answered = true; });
    // 1.9 seconds falls short of the 2-second delay; the further 0.2 brings it to 2.1, past it.
    app->RunFor(1.9);
    EXPECT_FALSE(answered);
    app->RunFor(0.2);
    EXPECT_TRUE(answered);

    Set("BRIMVALE_DEVICE_REVIEW_FAIL", "true");
    const ReviewRequest r = Request();
    EXPECT_FALSE(r.IsSuccessful());
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.info.IsValid());
}

// A record that no store wrote, damaged or out of range, starts afresh instead of
// overflowing the quota's arithmetic.
TEST_F(ReviewManagerTest, ADamagedOrOutOfRangeRecordStartsAfresh)
{
    // The large values probe integer limits: -9223372036854775808 is the lowest signed 64-bit
    // value, 18446744073709551615 exceeds the highest, and 1e30 fits no 64-bit integer.
    for (const char* record : {"{\"shown\": [1, \"two\"", R"({"shown": [-9223372036854775808]})",
             R"({"shown": [1e30]})", R"({"shown": [18446744073709551615]})", R"({"shown": [], "rating": 1e30})",
             R"({"shown": [], "rating": -1})", R"({"shown": 5})"}) {
        std::filesystem::create_directories(ReviewQuota::FilePath().parent_path());
        // The temporary stream closes at the end of this statement, so the record is on disk
        // before Load reads it. Truncating discards the valid record left by the previous pass.
        std::ofstream(ReviewQuota::FilePath(), std::ios::trunc) << record;
        ReviewQuota read;
        read.Load(ReviewQuota::FilePath());
        EXPECT_TRUE(read.Shown().empty()) << record;
        EXPECT_EQ(read.Rating(), 0) << record;
        EXPECT_TRUE(Launch()) << record;
        app->Tap(At("NotNowButton"));
        app->RunFrames(1);
        read.Load(ReviewQuota::FilePath());
        EXPECT_EQ(read.Shown().size(), 1u) << "kept afresh: " << record;
    }
}

TEST_F(ReviewManagerTest, AShowIsStampedWithTheDevicesClock)
{
    // A headless run stands the device's clock where it needs; the record must follow it.
    const auto standAt = std::chrono::system_clock::time_point(std::chrono::seconds(4'000'000'000));
    WallClock::Set(standAt);
    const bool shown = Launch();
    // Reset before the assertion, because a failing ASSERT_TRUE returns at once and would leave
    // the clock set for later tests.
    WallClock::Set(std::nullopt);
    ASSERT_TRUE(shown);
    ReviewQuota stored;
    stored.Load(ReviewQuota::FilePath());
    ASSERT_EQ(stored.Shown().size(), 1u);
    EXPECT_NEAR(static_cast<double>(stored.Shown()[0]), 4'000'000'000.0, 60);
}

TEST_F(ReviewManagerTest, ALimitOutOfRangeShowsNothingNamesTheKeyAndTheLaunchStillCompletes)
{
    // 1e30 shows would not convert to a count at all.
    const std::vector<std::pair<const char*, const char*>> limits = {
        {"BRIMVALE_DEVICE_REVIEW_MAX_SHOWS", "1e30"},
        {"BRIMVALE_DEVICE_REVIEW_MAX_SHOWS", "-1"},
        {"BRIMVALE_DEVICE_REVIEW_PERIOD_DAYS", "inf"},
        {"BRIMVALE_DEVICE_REVIEW_MIN_DAYS_BETWEEN", "-5"},
    };
    for (const auto& [variable, value] : limits) {
        SCOPED_TRACE(std::string(variable) + "=" + value);
        Set(variable, value);
        // A new capture for each limit, so the single error expected below belongs to this value
        // alone.
        LogCapture log;
        launchesDone = 0;
        EXPECT_FALSE(Launch());
        app->RunFrames(2);
        EXPECT_EQ(launchesDone, 1);
        // A bad limit is recorded as a failure, distinct from the "launch:quota" of a used-up
        // allowance.
        EXPECT_EQ(Calls("review").back(), "launch:failed");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(variable), std::string::npos) << log.Errors()[0];
        // Cleared so that the next pass has only its own limit out of range.
        unsetenv(variable);
    }
}

TEST_F(ReviewManagerTest, LooksRightInEachLanguage)
{
    for (const auto& [locale, title] :
        std::vector<std::pair<std::string, std::string>>{
            {"en_US.UTF-8", "Rate this app"}, {"ja_JP.UTF-8", "このアプリを評価"}, {"zh_CN.UTF-8", "为这款应用评分"}}) {
        SCOPED_TRACE(locale);
        SetLanguage(locale);
        // Each language starts with no recorded shows, so earlier passes cannot use up its quota.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(ReviewQuota::FilePath());
        ASSERT_TRUE(Launch());
        app->Tap(At("Star3"));
        EXPECT_EQ(app->TextOf(At("Title/Text")), title);
        const Pixels shot = Screenshot("review-" + locale.substr(0, 2));
        // The card's white in the middle of the dimmed game.
        EXPECT_EQ(shot.At(shot.Width() / 2 - 200, shot.Height() / 2 - 120), (Color32{255, 255, 255, 255}));
        app->Tap(At("NotNowButton"));
    }
}
