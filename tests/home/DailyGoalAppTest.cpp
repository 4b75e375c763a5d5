#include "tests/home/HomeApp.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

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
#include "tests/support/PackagedOverlay.h"

namespace {

const std::string GOAL = std::string(HomeApp::CANVAS) + "/DailyGoal";
const std::string BUBBLE = GOAL + "/Bubble";
const std::string BUBBLE_MAIN = BUBBLE + "/Main";
const std::string GOAL_TEXT = BUBBLE_MAIN + "/Text";
const std::string COUNT = GOAL + "/Gauge/Count";

std::string SeedSessions(int today, const std::string& more = "")
{
    return R"({"store": {"SessionTable": [{"CreatedAtDate": {"$date": "today"}, "Session": )" + std::to_string(today) +
        "}]" + more + "}}";
}

class DailyGoal : public HomeApp {
protected:
    // Places the goal and runs until it has decided about its bubble.
    GameObject* Enter()
    {
        GameObject* goal = Place("Prefabs/Home/DailyGoal");
        EXPECT_TRUE(app->RunUntil([&] { return app->IsActive(BUBBLE); }, 120));
        return goal;
    }
    float BubbleScale() { return app->Find(BUBBLE_MAIN)->Transform()->LocalScale().x; }
    static bool Marked(const std::string& place)
    {
        const DateTime today = DateTime::Now().Date();
        auto row = SQLiteDefault::db()->FindFirst<TableSessionAnim>({{"Id", today}, {"Place", place}});
        return row && row->AnimCasted();
    }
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
    EXPECT_EQ(app->TextOf(GOAL_TEXT), GetParam().text);
    EXPECT_EQ(app->TextOf(COUNT), std::to_string(GetParam().sessions));
}

INSTANTIATE_TEST_SUITE_P(Bands, DailyGoalTexts,
    testing::Values(GoalCase{0, "Let's go! 0 / 5"}, GoalCase{4, "Let's go! 4 / 5"}, GoalCase{5, "Good! 5 / 10"},
        GoalCase{9, "Good! 9 / 10"}, GoalCase{10, "Excellent! 10 / 20"}, GoalCase{20, "Excellent! 20 / 20"},
        GoalCase{21, "Perfect! 21 / 20+"}),
    [](const auto& info) { return std::to_string(info.param.sessions); });

TEST_F(DailyGoal, TheBubblePopsOncePerDayAndBand)
{
    // Yesterday's mark does not count for today.
    Boot(SeedSessions(0, R"(, "SessionAnimTable": [{"Id": {"$date": "today-1"}, "Place": "Go", "Anim": true}])"));

    GameObject* goal = Enter();
    EXPECT_LT(BubbleScale(), 0.5f) << "the first entry of the day pops the bubble in";
    EXPECT_TRUE(Marked("Go"));
    app->RunFor(0.6);
    EXPECT_FLOAT_EQ(BubbleScale(), 1);
    EXPECT_TRUE(PopPlayed());
    Leave(goal);

    ForgetSounds();
    goal = Enter();
    EXPECT_FLOAT_EQ(BubbleScale(), 1) << "the same band later that day only shows it";
    app->RunFor(0.6);
    EXPECT_FALSE(PopPlayed());
    Leave(goal);

    SetTodaysSessions(5);
    goal = Enter();
    EXPECT_LT(BubbleScale(), 0.5f) << "a new band pops it in again";
    EXPECT_TRUE(Marked("Good"));
    EXPECT_EQ(app->TextOf(GOAL_TEXT), "Good! 5 / 10");
    Leave(goal);

    SetTodaysSessions(7);
    goal = Enter();
    EXPECT_FLOAT_EQ(BubbleScale(), 1);
    EXPECT_EQ(app->TextOf(GOAL_TEXT), "Good! 7 / 10");
}

TEST_F(DailyGoal, AScreenGoneDuringTheServerCheckIsLeftAlone)
{
    Set("BRIMVALE_CLOUD_LATENCY_SECONDS", "1");
    Boot(SeedSessions(5));
    LogCapture log;
    GameObject* goal = Place("Prefabs/Home/DailyGoal");
    app->RunFrames(2);
    Leave(goal);
    app->RunFor(3);
    EXPECT_FALSE(Marked("Good")) << "nothing of the gone screen may be written as shown";
    EXPECT_TRUE(log.Errors().empty());

    // The check did finish, so the next home screen reads the stored date at once.
    Place("Prefabs/Home/DailyGoal");
    app->RunFrames(3);
    EXPECT_TRUE(app->IsActive(BUBBLE));
    EXPECT_TRUE(Marked("Good"));
}

TEST_F(DailyGoal, AFailedServerCheckLeavesTheTemplateTextsAndIsTriedAgain)
{
    Set("BRIMVALE_CLOUD_FAIL", "get");
    Boot(SeedSessions(5));
    GameObject* goal = Place("Prefabs/Home/DailyGoal");
    app->RunFor(1);
    EXPECT_EQ(app->TextOf(COUNT), "0");
    EXPECT_EQ(app->TextOf(GOAL_TEXT), "");
    EXPECT_FALSE(app->IsActive(BUBBLE));
    Leave(goal);

    DocumentDatabase::DefaultInstance()->SetFaults({});
    Enter();
    EXPECT_EQ(app->TextOf(GOAL_TEXT), "Good! 5 / 10");
}

TEST_F(DailyGoal, ABubbleThatCannotPopInCountsAsNotYetShown)
{
    Boot(SeedSessions(5));
    // The same goal, but its bubble has nothing to animate.
    auto broken = nlohmann::json::parse(
        std::ifstream(std::string(BRIMVALE_TEST_SOURCE_DIR) + "/assets/Prefabs/Home/DailyGoal.json"));
    for (auto& child : broken["children"]) {
        if (child["name"] == "Bubble") {
            child["components"][0].erase("mainRect");
        }
    }
    PackagedOverlay overlay;
    overlay.Write("Prefabs/Home/BrokenGoal", broken.dump());

    LogCapture log;
    GameObject* goal = Place("Prefabs/Home/BrokenGoal");
    ASSERT_TRUE(app->RunUntil([&] { return app->IsActive(BUBBLE); }, 120));
    EXPECT_EQ(log.Count("could not pop in"), 1);
    EXPECT_EQ(app->TextOf(GOAL_TEXT), "Good! 5 / 10") << "the goal still shows";
    EXPECT_FALSE(Marked("Good"));
    Leave(goal);

    Enter();
    EXPECT_LT(BubbleScale(), 0.5f) << "the next entry pops it in";
    EXPECT_TRUE(Marked("Good"));
}

TEST_F(DailyGoal, ALanguageChangeRewritesTheGoalButNotTheCount)
{
    Boot(SeedSessions(5));
    Enter();
    app->Find(COUNT)->GetComponent<Text>()->SetText("kept");
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    app->RunFrames(1);
    EXPECT_EQ(app->TextOf(GOAL_TEXT), "いいね！ 5 / 10");
    EXPECT_EQ(app->TextOf(COUNT), "kept");
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    EXPECT_EQ(app->TextOf(GOAL_TEXT), "不错！ 5 / 10");
}

TEST_F(DailyGoal, TheInfoPanelOpensLargerAndClosesByEitherControl)
{
    Boot(SeedSessions(0));
    Enter();
    auto* info = app->Find(GOAL + "/Info");
    auto* view = info->GetComponent<PartHomeDailySessionInfoView>();
    auto scale = [&] { return info->Transform()->LocalScale().x; };
    EXPECT_FALSE(view->IsDailySessionInfoActive());

    ASSERT_TRUE(app->Tap(GOAL + "/Gauge"));
    app->RunFor(0.3);
    EXPECT_TRUE(view->IsDailySessionInfoActive());
    EXPECT_FLOAT_EQ(scale(), PartHomeDailySessionInfoView::OPEN_SCALE);

    ASSERT_TRUE(app->Tap(GOAL + "/Info"));
    app->RunFor(0.3);
    EXPECT_FALSE(view->IsDailySessionInfoActive());
    EXPECT_FLOAT_EQ(scale(), 0);

    // Two quick toggles end closed, whatever the first tween still had to do.
    view->ToggleDailySessionInfo();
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
    app->RunFor(0.6);
    auto* bubble = app->Find(BUBBLE)->GetComponent<SessionBubbleAnimation>();
    auto* main = app->Find(BUBBLE_MAIN)->Transform();
    const Vector3 rest = main->LocalPosition();
    ForgetSounds();

    bubble->ShowAnimation();
    float lowestScale = 1, highest = rest.y;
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
