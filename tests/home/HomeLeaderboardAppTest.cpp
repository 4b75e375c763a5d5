/*
 * Checks the rank bubble on home's leaderboard button and the daily rank popup against a board
 * seeded into the cloud. A test boots with a seed, enters home, then moves the player or changes
 * the cloud's latency and failures, and sends the app to the background and back to make the
 * bubble refresh. The bubble's text, its scale and the recorded sounds then tell whether a place
 * was popped in, merely rewritten, hidden or left alone.
 */
#include "tests/home/HomeApp.h"

#include <string>

#include <nlohmann/json.hpp>

#include "frame/PopupManager.h"
#include "home/HomeShowYesterdayRank.h"
#include "localisation/LocalizeManager.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/cloud/CloudOperation.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/LogCapture.h"

using nlohmann::json;

namespace {

// The two bubble paths are relative to the leaderboard button, while the popup's is a full path.
const std::string BUBBLE = "RankBubble/Bubble";
const std::string RANK = "RankBubble/Bubble/Main/Text";
const std::string YESTERDAY = "PopupCanvas/PopupYesterdayRank";

// Two more than the ten places that earn a bubble, so that a player can be on the board and still
// get none.
constexpr int BOARD_SIZE = 12;
// The points of a place on the seeded board: a hundred apart, the first at 1900.
double PointsOf(int place) { return 2000.0 - 100.0 * place; }

// Today's board of twelve with the player ("me") at `place`, or without them at 0.
std::string Seed(int place, bool hasDocumentId = true)
{
    json docs = json::object();
    for (int i = 1; i <= BOARD_SIZE; ++i) {
        // At place 3 the ids run o1, o2, me, o4 and so on. At place 0 no number matches, so all
        // twelve belong to others.
        const std::string id = i == place ? "me" : "o" + std::to_string(i);
        docs[id] = {{"Nickname", id}, {"Points", PointsOf(i)}, {"Session", 3.0}};
    }
    json seed = {{"cloud", {{std::string("Leaderboard/Daily/") + HomeApp::TODAY, docs}}}};
    if (hasDocumentId) {
        // This row tells the program which document is the player's. Without it "me" may still be
        // on the board, but no bubble shows.
        seed["store"] = {{"UserTable", {{{"Id", 1}, {"DocumentId", "me"}, {"Nickname", "me"}}}}};
    }
    return seed.dump();
}

// The helpers read the button of the latest Enter, so Enter has to be called before them.
class RankBubble : public HomeApp {
protected:
    // A new home screen, run until the bubble shows or half a second has passed.
    GameObject* Enter()
    {
        button = EnterHome("Home/LeaderboardButton");
        // The result is not checked, because in some tests no bubble is meant to show.
        app->RunUntil([&] { return IsActive(BUBBLE); }, 30);
        return button;
    }
    std::string At(const std::string& below) const { return PathOf(button, below); }
    // By the object itself: the screen this one replaced lingers until the frame ends.
    std::string TextAt(const std::string& below) const
    {
        auto* label = button->Find(below)->GetComponent<::Text>();
        return label ? label->GetText() : "(no label)";
    }
    bool IsActive(const std::string& below) const { return button->Find(below)->ActiveInHierarchy(); }
    // Close to 0 as a pop begins and 1 at rest; the tests take a value below 0.5 as the sign that
    // a pop has just started.
    float Scale() { return button->Find(BUBBLE + "/Main")->Transform()->LocalScale().x; }

    GameObject* button = nullptr;
    // Moves the player's points on today's board; the place follows. The server takes
    // the change in the order of requests, whenever its answer arrives.
    static Task<void> StartMovingPlayerTo(double points)
    {
        return DocumentDatabase::DefaultInstance()
            ->Collection("Leaderboard")
            .Document("Daily")
            .Collection(TODAY)
            .Document("me")
            .UpdateAsync({{"Points", points}});
    }
    void MovePlayerTo(double points)
    {
        auto done = StartMovingPlayerTo(points);
        ASSERT_TRUE(app->RunUntil([&] { return done.IsCompleted(); }, 600));
    }
    static void SetFaults(double latencySeconds, unsigned failing = 0)
    {
        // Starts from default faults on each call, so it replaces the earlier ones instead of
        // adding to them: SetFaults(0) lifts both delay and failures.
        CloudFaults faults;
        faults.latencySeconds = latencySeconds;
        faults.failing = failing;
        DocumentDatabase::DefaultInstance()->SetFaults(faults);
    }
    // A return to the foreground, then long enough for the board to answer.
    void ComeBack(double seconds = 0.1)
    {
        app->Pause();
        app->Resume();
        app->RunFor(seconds);
    }
};

struct RankCase {
    const char* name;
    int place;
    bool hasDocumentId;
    const char* shown; // null: no bubble
};

// gtest finds this through the argument's type, so it must stay in the namespace of RankCase. It
// makes failures name the case.
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankBubblePlaces : public RankBubble, public testing::WithParamInterface<RankCase> {};

} // namespace

TEST_P(RankBubblePlaces, ShowsOnlyAPlaceAmongTheTen)
{
    Boot(Seed(GetParam().place, GetParam().hasDocumentId));
    Enter();
    // Enter has already waited up to half a second; the further wait would catch a bubble that
    // shows late where none is expected.
    app->RunFor(0.5);
    if (GetParam().shown) {
        EXPECT_TRUE(IsActive(BUBBLE));
        EXPECT_EQ(TextAt(RANK), GetParam().shown);
    } else {
        EXPECT_FALSE(IsActive(BUBBLE));
        EXPECT_EQ(TextAt(RANK), "");
    }
}

// Tenth and Eleventh stand on either side of the limit. WithoutDocumentId is third on the board,
// so the missing user row is what keeps its bubble away.
INSTANTIATE_TEST_SUITE_P(Boards, RankBubblePlaces,
    testing::Values(RankCase{"First", 1, true, "1"}, RankCase{"Third", 3, true, "3"}, RankCase{"Tenth", 10, true, "10"},
        RankCase{"Eleventh", 11, true, nullptr}, RankCase{"Absent", 0, true, nullptr},
        RankCase{"WithoutDocumentId", 3, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankBubble, PopsInOnlyWhenThePlaceIsNewForThisScreen)
{
    Boot(Seed(3));
    Enter();
    ASSERT_TRUE(IsActive(BUBBLE));
    // Enter stops as soon as the bubble is active, so the pop has barely begun.
    EXPECT_LT(Scale(), 0.5f);
    app->RunFor(0.6);
    EXPECT_TRUE(PopPlayed());

    ForgetSounds();
    ComeBack(0.6);
    EXPECT_FLOAT_EQ(Scale(), 1) << "the same place is only rewritten";
    EXPECT_FALSE(PopPlayed());
    EXPECT_EQ(TextAt(RANK), "3");

    // 1500 - 50 = 1450 lies between o5 at 1500 and o6 at 1400. With o1, o2, o4 and o5 ahead, the
    // player is fifth.
    MovePlayerTo(PointsOf(5) - 50);
    app->Pause();
    app->Resume();
    app->RunFrames(2);
    EXPECT_LT(Scale(), 0.5f) << "a new place pops in again";
    EXPECT_EQ(TextAt(RANK), "5");

    // A new home screen starts afresh, so the same place pops in again.
    Enter();
    EXPECT_LT(Scale(), 0.5f);
    EXPECT_EQ(TextAt(RANK), "5");
}

TEST_F(RankBubble, LeavingTheTenForgetsThePlace)
{
    Boot(Seed(3));
    Enter();
    app->RunFor(0.6);
    // The lowest of the others has 800 points, so a single point puts the player last, at twelve.
    MovePlayerTo(1);
    ComeBack();
    EXPECT_FALSE(IsActive(BUBBLE));

    // 1700 + 50 = 1750 lies between o2 at 1800 and o4 at 1600, which is third place again.
    MovePlayerTo(PointsOf(3) + 50);
    ForgetSounds();
    app->Pause();
    app->Resume();
    app->RunFrames(2);
    ASSERT_TRUE(IsActive(BUBBLE));
    EXPECT_LT(Scale(), 0.5f) << "back at the same place is news again";
    app->RunFor(0.6);
    EXPECT_TRUE(PopPlayed());
}

TEST_F(RankBubble, OnlyTheNewestRefreshApplies)
{
    Boot(Seed(3));
    Enter();
    app->RunFor(0.6);

    // The first refresh reads the board with the player third but answers late; the
    // second reads it with the player fifth and answers first.
    SetFaults(2);
    app->Pause();
    app->Resume();
    // The move is not awaited, since waiting would let the slow first refresh answer before the
    // second is even sent.
    StartMovingPlayerTo(PointsOf(5) - 50).Forget();
    SetFaults(0.2);
    ComeBack(0.5);
    ASSERT_EQ(TextAt(RANK), "5");
    // The first answer is due 2 seconds after its request. This wait runs past that moment, so the
    // late answer has arrived by the check.
    app->RunFor(2);
    EXPECT_EQ(TextAt(RANK), "5") << "the older answer arrived last and must not apply";
}

TEST_F(RankBubble, AFailedFetchChangesNothing)
{
    Boot(Seed(3));
    Enter();
    app->RunFor(0.6);
    // Only queries fail, so the move below still reaches the board. The player really is fifth
    // there, yet the bubble must keep the last place it read.
    SetFaults(0, static_cast<unsigned>(CloudOperation::Query));
    MovePlayerTo(PointsOf(5) - 50);
    ComeBack(0.5);
    EXPECT_TRUE(IsActive(BUBBLE));
    EXPECT_EQ(TextAt(RANK), "3");
}

TEST_F(RankBubble, AFailedServerCheckLeavesTheBubbleToTheNextResume)
{
    // Set before the boot, because the check made for the very first home screen has to fail.
    Set("BRIMVALE_CLOUD_FAIL", "get");
    Boot(Seed(3));
    Enter();
    app->RunFor(1);
    EXPECT_FALSE(IsActive(BUBBLE));

    SetFaults(0);
    ComeBack();
    EXPECT_TRUE(IsActive(BUBBLE));
    EXPECT_EQ(TextAt(RANK), "3");
}

TEST_F(RankBubble, AScreenGoneBeforeTheBoardAnswersIsLeftAlone)
{
    Set("BRIMVALE_CLOUD_LATENCY_SECONDS", "0.5");
    Boot(Seed(3));
    LogCapture log;
    Enter();
    app->RunFor(3.5); // past the server checks, which take turns
    app->Pause();
    app->Resume();
    // The screen goes while the refresh from the resume is still half a second from its answer.
    // The run that follows lets the answer arrive with no button left to update.
    Leave(button);
    app->RunFor(2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RankBubble, TheButtonOpensTodaysBoardByPoints)
{
    Boot(Seed(11));
    Enter();
    // Created after Enter, so that the events of booting and entering home stay out of the
    // comparison.
    AnalyticsRecorder recorder;
    ASSERT_TRUE(app->Tap(PathOf(button)));
    app->RunFor(0.3);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"leaderboard_home"}));
    EXPECT_TRUE(PopupManager::Instance()->IsOpen(PopupManager::LEADERBOARD_NAME));
}

TEST_F(RankBubble, TheDailyRankPopupShowsThePlayersPlaceInTheInterfaceLanguage)
{
    // The one board seeded is today's, with the player first, and that is where the #1 below comes
    // from.
    Boot(Seed(1));
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    // The component sits on an object of its own, so ShowRank can be called directly, without
    // going through home.
    auto* host = GameObject::Create("Host")->AddComponent<HomeShowYesterdayRank>();
    host->ShowRank();
    ASSERT_TRUE(app->RunUntil([&] { return app->IsActive(YESTERDAY); }, 120));
    EXPECT_EQ(app->TextOf(YESTERDAY + "/Panel/Rank"), "昨日のランキング結果\n#1");
    EXPECT_EQ(app->TextOf(YESTERDAY + "/Panel/Title"), "あなたの順位");
    EXPECT_EQ(SoundManager::Instance()->sfxAudio->clip(), SoundManager::GetAudio(HomeShowYesterdayRank::WIN_SOUND));

    ASSERT_TRUE(app->Tap(YESTERDAY + "/Panel/CloseButton"));
    app->RunFrames(2);
    EXPECT_FALSE(app->IsActive(YESTERDAY));
}

TEST_F(RankBubble, TheDailyRankPopupStaysAwayWithoutAPlace)
{
    Boot(Seed(0));
    auto* host = GameObject::Create("Host")->AddComponent<HomeShowYesterdayRank>();
    host->ShowRank();
    // Gives an unwanted popup a second to appear. The check on Actives then rules out any other
    // popup as well.
    app->RunFor(1);
    EXPECT_FALSE(app->IsActive(YESTERDAY));
    EXPECT_TRUE(PopupManager::Instance()->Actives().empty());
}
