/*
 * Drives the home screen's daily goal in the whole program with seeded session counts. Today's
 * count picks a text band and a target, and the bubble pops in once per band and day, remembered
 * by a SessionAnimTable row for that date and place. A test sets any cloud fault first, then
 * boots, then enters home: Enter waits until the bubble is active, while EnterOnly returns before
 * the goal has decided. The reading helpers use the goal entered last, so an entry must come
 * before them.
 */
#include "tests/home/HomeApp.h"

#include <algorithm>
#include <string>

#include "data/DateTime.h"
#include "data/SQLiteDefault.h"
#include "data/TableSessionAnim.h"
#include "home/PartHomeDailySessionInfoView.h"
#include "home/SessionBubbleAnimation.h"
#include "localisation/LocalizeManager.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/LogCapture.h"

namespace {

const std::string BUBBLE = "Bubble";
const std::string BUBBLE_MAIN = "Bubble/Main";
const std::string GOAL_TEXT = "Bubble/Main/Text";
const std::string COUNT = "Gauge/Count";

// The extra text is spliced in right after the SessionTable array, so it must begin with a comma
// and hold whole "name": [...] members of the store.
std::string SeedSessions(int today, const std::string& more = "")
{
    return R"({"store": {"SessionTable": [{"CreatedAtDate": {"$date": "today"}, "Session": )" + std::to_string(today) +
        "}]" + more + "}}";
}

class DailyGoal : public HomeApp {
protected:
    // A new home screen, run until its goal has decided about the bubble.
    GameObject* Enter()
    {
        EnterOnly();
        // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value. After a timeout the test goes on with the bubble inactive.
        EXPECT_TRUE(app->RunUntil([&] { return IsActive(BUBBLE); }, 120));
        return goal;
    }
    // Replaces the stored goal, so the helpers stop looking at the piece from an earlier entry.
    GameObject* EnterOnly() { return goal = EnterHome("Home/DailyGoal"); }
    std::string At(const std::string& below) const { return PathOf(goal, below); }
    // By the object itself: the screen this one replaced lingers until the frame ends.
    std::string TextAt(const std::string& below) const
    {
        auto* label = goal->Find(below)->GetComponent<::Text>();
        // A missing label gives a text that no test expects, so the comparison fails with a
        // readable message instead of a null dereference.
        return label ? label->GetText() : "(no label)";
    }
    bool IsActive(const std::string& below) const { return goal->Find(below)->ActiveInHierarchy(); }
    float BubbleScale() { return goal->Find(BUBBLE_MAIN)->Transform()->LocalScale().x; }
    GameObject* goal = nullptr;

    // True only when today has a row for this place and its animation flag is set. A missing row
    // and an unset flag both count as not shown.
    static bool Marked(const std::string& place)
    {
        const DateTime today = DateTime::Now().Date();
        auto row = SQLiteDefault::db()->FindFirst<TableSessionAnim>({{"Id", today}, {"Place", place}});
        return row && row->AnimCasted();
    }
    // An UPDATE changes only rows that exist, so the boot must have seeded today's row. The date
    // is matched by its tick count, which means midnight exactly.
    static void SetTodaysSessions(int count)
    {
        SQLiteDefault::db()->Execute(
            "UPDATE SessionTable SET Session=? WHERE CreatedAtDate=?", {count, DateTime::Now().Date().Ticks()});
    }
};

struct GoalCase {
    int sessions;
    const char* text;
};

void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.sessions << " sessions"; }

class DailyGoalTexts : public DailyGoal, public testing::WithParamInterface<GoalCase> {};

} // namespace

TEST_P(DailyGoalTexts, TodaysCountGivesItsBandAndTarget)
{
    Boot(SeedSessions(GetParam().sessions));
    Enter();
    EXPECT_EQ(TextAt(GOAL_TEXT), GetParam().text);
    EXPECT_EQ(TextAt(COUNT), std::to_string(GetParam().sessions));
}

// The counts sit on the band edges: 4 is the last below the target of 5, and 5 itself opens the
// next band with target 10. 20 still reads 20 / 20, and only 21 moves on to Perfect. The counts
// also name the tests, so none may repeat.
INSTANTIATE_TEST_SUITE_P(Bands, DailyGoalTexts,
    testing::Values(GoalCase{0, "Let's go! 0 / 5"}, GoalCase{4, "Let's go! 4 / 5"}, GoalCase{5, "Good! 5 / 10"},
        GoalCase{9, "Good! 9 / 10"}, GoalCase{10, "Excellent! 10 / 20"}, GoalCase{20, "Excellent! 20 / 20"},
        GoalCase{21, "Perfect! 21 / 20+"}),
    [](const auto& info) { return std::to_string(info.param.sessions); });

TEST_F(DailyGoal, TheBubblePopsOncePerDayAndBand)
{
    // Yesterday's mark does not count for today.
    Boot(SeedSessions(0, R"(, "SessionAnimTable": [{"Id": {"$date": "today-1"}, "Place": "Go", "Anim": true}])"));

    Enter();
    // The scale is read as soon as the bubble is active, while a pop-in has barely begun. A bubble
    // that is merely shown stands at 1 already.
    EXPECT_LT(BubbleScale(), 0.5f) << "the first entry of the day pops the bubble in";
    EXPECT_TRUE(Marked("Go"));
    app->RunFor(0.6);
    EXPECT_FLOAT_EQ(BubbleScale(), 1);
    EXPECT_TRUE(PopPlayed());

    // Clears the clip left by the first entry, or PopPlayed would still report that earlier pop.
    ForgetSounds();
    Enter();
    EXPECT_FLOAT_EQ(BubbleScale(), 1) << "the same band later that day only shows it";
    app->RunFor(0.6);
    EXPECT_FALSE(PopPlayed());

    SetTodaysSessions(5);
    Enter();
    EXPECT_LT(BubbleScale(), 0.5f) << "a new band pops it in again";
    EXPECT_TRUE(Marked("Good"));
    EXPECT_EQ(TextAt(GOAL_TEXT), "Good! 5 / 10");

    // 7 lies in the same band as 5, which is already marked, so the text follows the count but the
    // bubble does not pop.
    SetTodaysSessions(7);
    Enter();
    EXPECT_FLOAT_EQ(BubbleScale(), 1);
    EXPECT_EQ(TextAt(GOAL_TEXT), "Good! 7 / 10");
}

TEST_F(DailyGoal, AScreenGoneDuringTheServerCheckIsLeftAlone)
{
    // Set before Boot so that the program starts with the delay, which keeps the server check
    // pending when the screen is destroyed two frames in.
    Set("BRIMVALE_CLOUD_LATENCY_SECONDS", "1");
    Boot(SeedSessions(5));
    LogCapture log;
    EnterOnly();
    app->RunFrames(2);
    Leave(goal);
    // The home screen's three checks of the server time take turns.
    app->RunFor(8);
    EXPECT_FALSE(Marked("Good")) << "nothing of the gone screen may be written as shown";
    EXPECT_TRUE(log.Errors().empty());

    // The check did finish, so the next home screen reads the stored date at once.
    EnterOnly();
    // Three frames are far less than the one-second delay, so the bubble can be decided in time
    // only if no new server request is awaited.
    app->RunFrames(3);
    EXPECT_TRUE(IsActive(BUBBLE));
    EXPECT_TRUE(Marked("Good"));
}

TEST_F(DailyGoal, AFailedServerCheckLeavesTheTemplateTextsAndIsTriedAgain)
{
    Set("BRIMVALE_CLOUD_FAIL", "get");
    Boot(SeedSessions(5));
    EnterOnly();
    app->RunFor(1);
    // 0 and the empty text are what the template holds. The seeded 5 must not appear before the
    // check has succeeded.
    EXPECT_EQ(TextAt(COUNT), "0");
    EXPECT_EQ(TextAt(GOAL_TEXT), "");
    EXPECT_FALSE(IsActive(BUBBLE));

    // The environment variable stays set, so the fault is lifted on the running database.
    // Otherwise the next entry would fail too and Enter would time out.
    DocumentDatabase::DefaultInstance()->SetFaults({});
    Enter();
    EXPECT_EQ(TextAt(GOAL_TEXT), "Good! 5 / 10");
}

TEST_F(DailyGoal, ABubbleThatCannotPopInCountsAsNotYetShown)
{
    Boot(SeedSessions(5));
    LogCapture log;
    // The goal's bubble loses what it animates before the goal starts.
    EnterOnly()->Find(BUBBLE)->GetComponent<SessionBubbleAnimation>()->mainRect.Reset();
    ASSERT_TRUE(app->RunUntil([&] { return IsActive(BUBBLE); }, 120));
    EXPECT_EQ(log.Count("could not pop in"), 1);
    EXPECT_EQ(TextAt(GOAL_TEXT), "Good! 5 / 10") << "the goal still shows";
    // The mark follows a pop-in that really started. Were it written here, the next entry would
    // find Good already shown and skip the animation.
    EXPECT_FALSE(Marked("Good"));

    Enter();
    EXPECT_LT(BubbleScale(), 0.5f) << "the next entry pops it in";
    EXPECT_TRUE(Marked("Good"));
}

TEST_F(DailyGoal, ALanguageChangeRewritesTheGoalButNotTheCount)
{
    Boot(SeedSessions(5));
    Enter();
    // A text the program would not write itself: a rewrite of the count would put 5 back and show
    // up below.
    goal->Find(COUNT)->GetComponent<Text>()->SetText("kept");
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    app->RunFrames(1);
    EXPECT_EQ(TextAt(GOAL_TEXT), "いいね！ 5 / 10");
    EXPECT_EQ(TextAt(COUNT), "kept");
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    // No frame runs after this change, so the new text must be in place when ChangeSetting
    // returns.
    EXPECT_EQ(TextAt(GOAL_TEXT), "不错！ 5 / 10");
}

TEST_F(DailyGoal, TheInfoPanelOpensLargerAndClosesByEitherControl)
{
    Boot(SeedSessions(0));
    Enter();
    auto* info = goal->Find("Info");
    auto* view = info->GetComponent<PartHomeDailySessionInfoView>();
    auto scale = [&] { return info->Transform()->LocalScale().x; };
    EXPECT_FALSE(view->IsDailySessionInfoActive());

    ASSERT_TRUE(app->Tap(At("Gauge")));
    app->RunFor(0.3);
    EXPECT_TRUE(view->IsDailySessionInfoActive());
    EXPECT_FLOAT_EQ(scale(), PartHomeDailySessionInfoView::OPEN_SCALE);

    ASSERT_TRUE(app->Tap(At("Info")));
    app->RunFor(0.3);
    EXPECT_FALSE(view->IsDailySessionInfoActive());
    EXPECT_FLOAT_EQ(scale(), 0);

    // Two quick toggles end closed, whatever the first tween still had to do.
    view->ToggleDailySessionInfo();
    // One frame lets the opening tween start, so the second toggle arrives in the middle of it.
    app->RunFrames(1);
    view->ToggleDailySessionInfo();
    app->RunFor(0.3);
    EXPECT_FALSE(view->IsDailySessionInfoActive());
    EXPECT_FLOAT_EQ(scale(), 0);
}

TEST_F(DailyGoal, AVisibleSessionBubbleHopsWithoutShrinking)
{
    Boot(SeedSessions(0));
    Enter();
    // Lets the entry's pop-in finish first. Otherwise the rest position and the lowest scale would
    // be taken from that animation instead of the hop.
    app->RunFor(0.6);
    auto* bubble = goal->Find(BUBBLE)->GetComponent<SessionBubbleAnimation>();
    auto* main = goal->Find(BUBBLE_MAIN)->Transform();
    const Vector3 rest = main->LocalPosition();
    ForgetSounds();

    bubble->ShowAnimation();
    float lowestScale = 1, highest = rest.y;
    // Sampled on every frame, because the end state alone shows neither the height of the hop nor
    // a brief shrink. A lowest scale of 1 proves the visible bubble did not restart its pop-in.
    for (int i = 0; i < 30; ++i) {
        app->RunFrames(1);
        lowestScale = std::min(lowestScale, main->LocalScale().x);
        highest = std::max(highest, main->LocalPosition().y);
    }
    EXPECT_FLOAT_EQ(lowestScale, 1);
    EXPECT_GT(highest, rest.y + 10);
    EXPECT_NEAR(main->LocalPosition().y, rest.y, 0.01);
    EXPECT_TRUE(PopPlayed());
}
