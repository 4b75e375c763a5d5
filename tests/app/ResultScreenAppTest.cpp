/*
 * Drives the result screen inside a headless app and checks what the player sees, what is stored
 * and what the device kits are asked to do. A result reaches the screen in one of two ways: a real
 * session is played through Player, or tallies are scored and handed straight to the view. Time
 * moves on as a test runs frames, so waits on the cloud, popups and ads are checked by advancing
 * the app and reading objects by path. The stored N and duration are shared state: they feed both
 * the scoring and the next game, so each test that needs given values writes them before it scores
 * or plays. Environment settings likewise come before the app they are meant for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/DateTime.h"
#include "data/SQLiteDefault.h"
#include "data/TableKeyValue.h"
#include "data/TableScore.h"
#include "data/TableSetting.h"
#include "engine/ExamResult.h"
#include "frame/ScreenManager.h"
#include "localisation/LocalizeManager.h"
#include "online/RankChecker.h"
#include "platform/core/AppConfig.h"
#include "platform/core/EngineTime.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/ReviewManager.h"
#include "platform/device/ShareSheet.h"
#include "platform/prefs/DevicePrefs.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "session/MainView.h"
#include "session/ResultView.h"
#include "session/ShareMobile.h"
#include "tests/app/GamePlayer.h"
#include "tests/support/EnglishLeftovers.h"
#include "tests/support/ShotCheck.h"

#include <sqlite3.h>

using game::Player;

namespace {

// Objects are found by these scene paths. The longer ones are built from the earlier ones while
// the file's globals are set up, in the order written, so RESULT and AREA have to stay above their
// users.
const std::string RESULT = "ScreenCanvas/ScreenResultView";
const std::string AREA = RESULT + "/SafeArea";
const std::string PLAY = AREA + "/PlayButton";
const std::string KEEP = AREA + "/KeepLevelButton";
const std::string HOME = AREA + "/HomeButton";
const std::string SHARE = AREA + "/ShareButton";
const std::string RANK = "PopupCanvas/PopupShowHasRank";
const std::string COVER = "AdsKitCanvas/Interstitial";
const std::string LEADERBOARD = "PopupCanvas/PopUpLeaderboardView";

// Answers the offer of today's board when it comes, as a player who declines it.
void DeclineRankOffer(HeadlessApp& app)
{
    // With no offer inside 120 frames this returns quietly, so it also suits results that may
    // bring none. A failed ASSERT here ends this helper but not the calling test.
    if (app.RunUntil([&] { return app.IsActive("PopupCanvas/PopupShowHasRank"); }, 120)) {
        ASSERT_TRUE(app.Tap("PopupCanvas/PopupShowHasRank/NoButton"));
        app.RunFrames(1);
    }
}

// A configuration value for one test, gone with it.
class Setting {
public:
    // Replaces a value already in the environment, and the destructor removes the variable instead
    // of putting an earlier value back.
    Setting(const char* name, const char* value) : _name(name) { ::setenv(name, value, 1); }
    ~Setting() { ::unsetenv(_name); }

private:
    // Just the pointer is kept, so the name has to outlive this object; a computed name needs a
    // string declared before it.
    const char* _name;
};

// The device log's calls of one kit, as "call" or "call:result".
class KitCalls {
public:
    explicit KitCalls(std::string kit) : _kit(std::move(kit))
    {
        // The sink captures this object, which therefore has to stay where it was built until the
        // destructor removes the sink.
        _id = DeviceLog::AddSink([this](const nlohmann::json& line) {
            if (line.value("kit", "") != _kit) {
                return;
            }
            std::string call = line.value("call", "");
            // The result becomes part of the entry: a call "request" that ends in "ok" is stored
            // as "request:ok", and counting plain "request" would not find it.
            if (line.contains("result")) {
                call += ":" + line["result"].get<std::string>();
            }
            calls.push_back(call);
            // The entry is already in the list when the hook runs, and the hook gets the whole
            // line, so a test can look at the state of things at the moment of the call.
            if (onLine) {
                onLine(line);
            }
        });
    }
    ~KitCalls() { DeviceLog::RemoveSink(_id); }

    // Matches whole entries, result included, over the object's whole life; the count does not
    // start again between sessions.
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
    std::function<void(const nlohmann::json&)> onLine;

private:
    std::string _kit;
    int _id = 0;
};

// The same date text names the day's board in the seed and in the path used to look for written
// documents.
std::string Today() { return DateTime::Now().ToString("yyyy-MM-dd"); }

// A data folder whose player is "me" on today's board with `points`, beside a rival.
std::string BoardSeed(float points, std::optional<int> announced = std::nullopt)
{
    // The user's DocumentId "me" equals the key of one board document below; that match is what
    // puts the player on the board.
    nlohmann::json seed;
    seed["store"]["UserTable"] = nlohmann::json::array({{{"Id", 1}, {"DocumentId", "me"}, {"Nickname", "Rowan"}}});
    // The board opens straight on the ranking, without asking for a nickname.
    seed["store"]["SettingTable"] = nlohmann::json::array({{{"Name", "inputted_nickname_done"}, {"Value", "True"}}});
    seed["cloud"]["Leaderboard/Daily/" + Today()] = {
        {"me", {{"Points", points}, {"Nickname", "Rowan"}}}, {"rival", {{"Points", 900}, {"Nickname", "Rival"}}}};
    // Without a value the key stays out of the prefs, which the tests read back as -1.
    if (announced) {
        seed["prefs"][RankChecker::Key(DateTime::Now())] = *announced;
    }
    return seed.dump();
}

ResultView* View(HeadlessApp& app)
{
    // Null while the result screen is not in the scene, which the waiting loops and the checks for
    // having left rely on.
    auto* screen = app.Find(RESULT);
    return screen ? screen->GetComponent<ResultView>() : nullptr;
}

// Looks the object up without a null check, so the result screen has to be there.
float Gauge(HeadlessApp& app) { return app.Find(AREA + "/Gauge/Fill")->GetComponent<Image>()->FillAmount(); }

bool OnResult(HeadlessApp& app, int maxFrames = 1200)
{
    // The view can exist before it has been given a result, so both are waited for; the view is
    // looked up afresh each time because the screen may appear during the wait.
    return app.RunUntil([&] { return View(app) && View(app)->Result(); }, maxFrames);
}

bool OnGame(HeadlessApp& app, int maxFrames = 600)
{
    // There may be no current screen between two screens, hence the null check before the name is
    // read.
    return app.RunUntil(
        [&] {
            auto* screen = ScreenManager::Instance()->CurrentScreen();
            return screen && screen->Name() == "ScreenMainView";
        },
        maxFrames);
}

// A finished session of the given tallies, scored at the stored N and duration.
std::shared_ptr<ExamResult> Scored(int soundHits, int soundUnanswered, int positionHits, int positionUnanswered)
{
    // The tallies' incorrect field takes the unanswered matches; false alarms go to miss, which is
    // left at its default here. GenerateScore reads the stored settings, so N and duration have to
    // be written before this is called.
    auto result = std::make_shared<ExamResult>();
    result->SoundCount().correct = soundHits;
    result->SoundCount().incorrect = soundUnanswered;
    result->PositionCount().correct = positionHits;
    result->PositionCount().incorrect = positionUnanswered;
    result->GenerateScore();
    return result;
}

// The result screen as the game screen opens it.
ResultView* ShowResult(HeadlessApp& app, const std::shared_ptr<ExamResult>& result)
{
    // The screen it replaces goes at the end of the frame: take the new one by its object.
    auto* view = ScreenManager::Instance()->ShowScreen(ScreenName::Result)->GetComponent<ResultView>();
    view->Show(result);
    // One frame lets the replaced screen go, so that later lookups by path reach this view and not
    // the old one.
    app.RunFrames(1);
    return view;
}

// Plays one session at the stored settings and waits for its result screen.
void PlaySession(Player& player, bool answer, int n = 2)
{
    // The n given here is what the session is played by and has to equal the stored N, which the
    // game itself runs on.
    player.ShowGame();
    game::Play(player, n, 10, answer);
    ASSERT_TRUE(OnResult(player.App()));
}

std::string Bytes(const std::filesystem::path& file)
{
    // A file that cannot be opened gives an empty string, so callers that compare pictures also
    // check that they are not empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The documents the embedded cloud holds under a collection path.
int StoredDocuments(const std::filesystem::path& dataDir, const std::string& parent)
{
    // Opens the database read-only beside the running app, so the check cannot change what it
    // counts. A missing or unreadable database counts as 0 documents.
    sqlite3* db = nullptr;
    const auto file = dataDir / "cloud" / "documents.db";
    if (!std::filesystem::exists(file) ||
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle to release, and closing a null one does nothing,
        // so both ways into this branch may close.
        sqlite3_close(db);
        return 0;
    }
    sqlite3_stmt* st = nullptr;
    int count = 0;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM documents WHERE parent = ?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, parent.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            count = sqlite3_column_int(st, 0);
        }
    }
    // The statement has to be finalized before its connection is closed; finalizing null after a
    // failed prepare is harmless.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

} // namespace

// ---- Leaving the screen ------------------------------------------------------------

struct ExitCase {
    // Becomes the end of the test's name, so it may hold letters and digits but no spaces or
    // punctuation.
    const char* name;
    bool pass; // every match answered, or none
    int n;
    bool keep; // the second play button, or play again
    // The N expected in the settings and on the game screen once the button has been pressed.
    int nextN;
};

class ResultExit : public testing::TestWithParam<ExitCase> {};

TEST_P(ResultExit, ThePlayButtonsSetTheNOfTheNextGame)
{
    const ExitCase& c = GetParam();
    Player player;
    // The same n is stored and then played, so the answers given fit the matches the game sets.
    player.Settings(c.n, 20, "2");
    PlaySession(player, c.pass, c.n);
    HeadlessApp& app = player.App();
    // A passed session can bring the offer, which would lie over the buttons; for a failed one
    // this just lets the frames go by.
    DeclineRankOffer(app);
    const auto result = View(app)->Result();
    EXPECT_EQ(result->IsPassed(), c.pass);
    EXPECT_TRUE(app.IsActive(KEEP)) << "N is about to change, so N can also be kept";
    EXPECT_EQ(app.IsActive(AREA + "/LevelUp"), c.pass);
    EXPECT_EQ(app.TextOf(PLAY + "/Label"),
        LocalizeManager::GetText(
            c.pass ? EnumLocalizeName::RESULT_BUTTON_LEVELUP : EnumLocalizeName::RESULT_BUTTON_LEVELDOWN));

    ASSERT_TRUE(app.Tap(c.keep ? KEEP : PLAY));
    ASSERT_TRUE(OnGame(app));
    app.RunFrames(2);
    // N is checked twice, in the store and on the new game's label, so a game started with the old
    // N would show up.
    EXPECT_EQ(TableSetting::Read(TableSetting::NLEVEL, "").Value, std::to_string(c.nextN));
    EXPECT_EQ(app.TextOf(game::AREA + "/Level"), "N   =   " + std::to_string(c.nextN));
}

// From N 2 a pass leads to 3 with play again and stays at 2 with keep; from N 3 a failure leads to
// 2 or stays at 3.
INSTANTIATE_TEST_SUITE_P(Cases, ResultExit,
    testing::Values(ExitCase{"PassedPlayAgain", true, 2, false, 3}, ExitCase{"PassedKeepN", true, 2, true, 2},
        ExitCase{"FailedPlayAgain", false, 3, false, 2}, ExitCase{"FailedKeepN", false, 3, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultScreen, ASecondTapWhileTheInterstitialComesChangesNOnce)
{
    // The kit is up from the third result on; this run's draw always shows the ad.
    Setting draw("BRIMVALE_ADS_INTERSTITIAL_DRAW", "show");
    // The second between the tap and the ad is the gap in which the further taps land.
    Setting delay("BRIMVALE_ADS_INTERSTITIAL_SHOW_DELAY_SECONDS", "1");
    nlohmann::json seed;
    // A stored count of 5 is past the third result, so the ad kit is up for this one.
    seed["store"]["KeyValueTable"] = nlohmann::json::array({{{"Key", "result_count"}, {"Value", "5"}}});
    Player player("20240305", {}, seed.dump());
    player.Settings(2, 20, "2");
    PlaySession(player, true);
    HeadlessApp& app = player.App();
    DeclineRankOffer(app);
    app.RunFor(1.5); // the ad loads

    // The first tap takes N from 2 to 3. A second one that counted would make it 4, and a home tap
    // that counted would lead to the home screen instead of the game.
    ASSERT_TRUE(app.Tap(PLAY));
    ASSERT_TRUE(app.Tap(PLAY));
    ASSERT_TRUE(app.Tap(HOME));
    EXPECT_EQ(TableSetting::Read(TableSetting::NLEVEL, "").Value, "3");
    ASSERT_TRUE(app.RunUntil([&] { return app.Find(COVER) != nullptr; }, 200)) << "the interstitial shows";
    EXPECT_TRUE(View(app)) << "the next screen waits for the ad";
    ASSERT_TRUE(app.Tap(COVER + "/CloseButton"));
    ASSERT_TRUE(OnGame(app));
    app.RunFrames(2);
    // Read again after the screen change, because N could also be raised a second time when the ad
    // closes and the next game starts.
    EXPECT_EQ(TableSetting::Read(TableSetting::NLEVEL, "").Value, "3");
    EXPECT_EQ(app.TextOf(game::AREA + "/Level"), "N   =   3");
}

TEST(ResultScreen, TheBackKeyDoesNothing)
{
    Player player;
    player.Settings(2, 20, "2");
    // A failed session makes the check stronger: N would fall below 2 if the back key acted like
    // the play button.
    PlaySession(player, false);
    player.App().RunFrames(2);
    player.App().Back();
    player.App().RunFor(1);
    EXPECT_TRUE(View(player.App()));
    EXPECT_EQ(TableSetting::Read(TableSetting::NLEVEL, "").Value, "2");
}

// ---- The cloud's delays and failures --------------------------------------------------

TEST(ResultScreen, WithTenSecondsOfCloudLatencyTheResultAndItsGaugeEachWaitFiveSecondsAtMost)
{
    // Ten seconds is twice the five-second limit, so each wait has to end by its limit and not by
    // an answer.
    Setting latency("BRIMVALE_CLOUD_LATENCY_SECONDS", "10");
    Player player;
    player.Settings(2, 20, "2");
    player.ShowGame();
    // The clock starts between opening the game and playing it. At a 2 s interval that gives 20 s
    // of trials, 2 s to the finish and 1.5 s after it, 23.5 s in all, and with the 5 s limit 28.5
    // s.
    const double start = EngineTime::Time();
    game::Play(player, 2, 10, true);
    ASSERT_TRUE(OnResult(player.App()));
    HeadlessApp& app = player.App();
    // Ten trials, the finish one interval later, its 1.5 s, and the upload's limit.
    EXPECT_NEAR(EngineTime::Time() - start, 23.5 + 5, 0.5);
    // The score is in the local table once, although the upload has had no answer.
    EXPECT_EQ(SQLiteDefault::db()->Query<TableScore>("SELECT * FROM ScoreTable").size(), 1u);

    const float target = View(app)->Result()->Score().Percentage() / 100;
    // 4.8 s stays just inside the limit. The next step adds 0.4 s to pass it, at 5.2 s, and 1.6 s
    // for the gauge to fill, still well before the ten-second answer.
    app.RunFor(4.8);
    EXPECT_EQ(Gauge(app), 0) << "still waiting for today's ranking";
    app.RunFor(0.4 + 1.6);
    EXPECT_NEAR(Gauge(app), target, 1e-4) << "the wait ended at its limit and the gauge filled";
    EXPECT_FALSE(app.IsActive(RANK));
}

TEST(ResultScreen, OfflineNoLeaderboardDocumentIsWrittenAndTheGaugeStillFills)
{
    Setting offline("BRIMVALE_CLOUD_UNREACHABLE", "true");
    Player player;
    player.Settings(2, 20, "2");
    PlaySession(player, true);
    HeadlessApp& app = player.App();
    EXPECT_EQ(SQLiteDefault::db()->Query<TableScore>("SELECT * FROM ScoreTable").size(), 1u);
    // The longest wait for the ranking plus the time the gauge needs to fill.
    app.RunFor(5 + 1.6);
    EXPECT_GT(Gauge(app), 0);
    // Ten more seconds give a late or repeated upload time to show itself before the documents are
    // counted.
    app.RunFor(10);
    EXPECT_EQ(StoredDocuments(app.DataDir(), "Leaderboard/Daily/" + Today()), 0);
}

// ---- The rank check -------------------------------------------------------------------

// Declined by its No button or by the back key, which closes it the same way.
class RankOfferDeclined : public testing::TestWithParam<bool> {};

TEST_P(RankOfferDeclined, ASeededBoardOffersTheRankAndItsNoLetsTheGaugeFill)
{
    Player player("20240305", {}, BoardSeed(812.5f));
    player.Settings(2, 20, "2");
    // A failed session uploads nothing, so the board keeps its seeded figure.
    PlaySession(player, false);
    HeadlessApp& app = player.App();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsActive(RANK); }, 120));
    // The figure is recorded when the offer opens, before the player has answered it. 812.5 is
    // stored as 812: the half is not rounded up.
    EXPECT_EQ(DevicePrefs::GetInt(RankChecker::Key(DateTime::Now()), -1), 812);
    EXPECT_EQ(app.TextOf(RANK + "/Title"), LocalizeManager::GetText(EnumLocalizeName::TROPHY_NOTE_1));

    // Two seconds is longer than the 1.6 s the gauge takes, so a gauge still at 0 is being held
    // back and is not merely slow.
    app.RunFor(2);
    EXPECT_EQ(Gauge(app), 0) << "the gauge waits for the popup";
    if (GetParam()) {
        app.Back();
    } else {
        ASSERT_TRUE(app.Tap(RANK + "/NoButton"));
    }
    app.RunFor(1.6);
    EXPECT_FALSE(app.IsActive(RANK));
    // Declining closes the offer without opening the board, which is where the OK button would
    // lead.
    EXPECT_FALSE(app.Find(LEADERBOARD));
    EXPECT_NEAR(Gauge(app), View(app)->Result()->Score().Percentage() / 100, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(By, RankOfferDeclined, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "BackKey" : "NoButton"; });

// One seeded board and what should come of it: points is the player's figure there, announced the
// one already stored for the day, listed whether the local user matches a board entry, and stored
// the figure expected afterwards.
struct RankCase {
    const char* name;
    float points;
    std::optional<int> announced;
    bool listed;
    bool popup;
    int stored; // -1: nothing stored
};

class RankOffer : public testing::TestWithParam<RankCase> {};

TEST_P(RankOffer, ComesOnlyWhenTheRoundedPointsRiseAboveTheDaysAnnouncedOnes)
{
    const RankCase& c = GetParam();
    std::string seed = BoardSeed(c.points, c.announced);
    // The board keeps its entry for "me"; changing the local user's id alone is enough for the
    // player not to be found on it.
    if (!c.listed) {
        auto json = nlohmann::json::parse(seed);
        json["store"]["UserTable"][0]["DocumentId"] = "someone-else";
        seed = json.dump();
    }
    HeadlessApp app(seed, {});
    ASSERT_TRUE(app.RunToFirstScreen());
    TableSetting::Update(TableSetting::NLEVEL, "2");
    TableSetting::Update(TableSetting::DURATION, "20");
    // Scored after both updates above, since the score depends on them.
    const auto result = Scored(1, 5, 1, 5);
    ShowResult(app, result);
    app.RunFor(0.5);
    EXPECT_EQ(app.IsActive(RANK), c.popup);
    // Where no offer comes the stored figure must stay as seeded: 812 if it was announced, -1 if
    // there was none.
    EXPECT_EQ(DevicePrefs::GetInt(RankChecker::Key(DateTime::Now()), -1), c.stored);
    if (c.popup) {
        EXPECT_EQ(Gauge(app), 0) << "the gauge waits for the popup";
        // OK leads to today's board; the screen goes on when the board is left.
        ASSERT_TRUE(app.Tap(RANK + "/OkButton"));
        ASSERT_TRUE(app.RunUntil([&] { return app.IsActive(LEADERBOARD); }, 30));
        EXPECT_FALSE(app.IsActive(RANK));
        app.RunFor(1);
        EXPECT_EQ(Gauge(app), 0) << "the gauge waits for the board";
        ASSERT_TRUE(app.Tap(LEADERBOARD + "/Panel/BackButton"));
    }
    // After an offer the gauge starts as the board is left, so this is the time for a full fill;
    // in the other cases it started earlier.
    app.RunFor(1.6);
    EXPECT_FALSE(app.IsActive(RANK));
    EXPECT_FALSE(app.IsActive(LEADERBOARD));
    EXPECT_NEAR(Gauge(app), result->Score().Percentage() / 100, 1e-4);
}

// 812.4 rounds to the 812 already announced and brings nothing, while 813.6 rounds to 814 and
// does. 0.4 rounds to 0, which is not announced even on a day without a stored figure.
INSTANTIATE_TEST_SUITE_P(Cases, RankOffer,
    testing::Values(RankCase{"FirstListingOfTheDay", 812.5f, std::nullopt, true, true, 812},
        RankCase{"NoRiseAboveTheAnnounced", 812.4f, 812, true, false, 812},
        RankCase{"RiseAboveTheAnnounced", 813.6f, 812, true, true, 814},
        RankCase{"RoundsToNothing", 0.4f, std::nullopt, true, false, -1},
        RankCase{"NotListed", 812.5f, std::nullopt, false, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RankCheck, ALateRankingNeverOpensItsPopupOverTheNextScreen)
{
    // Two seconds is under the five-second limit, so the ranking does arrive and is not simply
    // given up; it arrives after the screen has been left at 0.5 s.
    Setting latency("BRIMVALE_CLOUD_LATENCY_SECONDS", "2");
    HeadlessApp app(BoardSeed(812.5f), {});
    ASSERT_TRUE(app.RunToFirstScreen());
    TableSetting::Update(TableSetting::NLEVEL, "2");
    TableSetting::Update(TableSetting::DURATION, "20");
    ShowResult(app, Scored(1, 5, 1, 5));
    app.RunFor(0.5);
    ASSERT_TRUE(app.Tap(HOME));
    // Four seconds takes the app well past the moment the ranking comes in.
    app.RunFor(4);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen()->Name(), "ScreenHomeView");
    EXPECT_FALSE(app.IsActive(RANK));
    EXPECT_EQ(DevicePrefs::GetInt(RankChecker::Key(DateTime::Now()), -1), -1) << "nothing was announced";
}

// ---- Figures ---------------------------------------------------------------------------

TEST(ResultScreen, ShowsTheSessionsFiguresAndSettings)
{
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());
    TableSetting::Update(TableSetting::NLEVEL, "2");
    TableSetting::Update(TableSetting::DURATION, "30");
    TableSetting::Update(TableSetting::INTERVAL, "2.5");
    // The worked example: sound 4 hits, 1 unanswered, 1 false alarm; position 5 hits.
    auto result = std::make_shared<ExamResult>();
    // The tallies are set by hand because this example needs a false alarm, which Scored does not
    // take.
    result->SoundCount().correct = 4;
    result->SoundCount().incorrect = 1;
    result->SoundCount().miss = 1;
    result->PositionCount().correct = 5;
    result->GenerateScore();
    ShowResult(app, result);
    const std::string rows = AREA + "/Channels/";
    EXPECT_EQ(app.TextOf(AREA + "/Title"), LocalizeManager::GetText(EnumLocalizeName::RESULT_MESSAGE_AWESOME));
    EXPECT_EQ(app.TextOf(AREA + "/Points/Value"), "57");
    // The total is the mean of the two rows: 70 and 100 give 85.
    EXPECT_EQ(app.TextOf(AREA + "/Gauge/Percent"), "85");
    EXPECT_EQ(app.TextOf(rows + "SoundRow/Percentage"), "70%");
    EXPECT_EQ(app.TextOf(rows + "SoundRow/CorrectValue"), "4");
    EXPECT_EQ(app.TextOf(rows + "SoundRow/IncorrectValue"), "1");
    EXPECT_EQ(app.TextOf(rows + "SoundRow/MissValue"), "1");
    EXPECT_EQ(app.TextOf(rows + "PositionRow/Percentage"), "100%");
    EXPECT_EQ(app.TextOf(rows + "PositionRow/CorrectValue"), "5");
    EXPECT_EQ(app.TextOf(AREA + "/SessionSettings/Level/Value"), "N   =   2");
    EXPECT_EQ(app.TextOf(AREA + "/SessionSettings/Duration/Value"), "30");
    EXPECT_EQ(app.TextOf(AREA + "/SessionSettings/Interval/Value"), "2.5");
    // A fresh install starts its count at 1.
    EXPECT_EQ(TableKeyValue::Read(KeyName::ResultCount, "").Value, "2");
}

TEST(ResultScreen, ASessionWithoutPercentageShowsDashesAndAnEmptyGauge)
{
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());
    // Without a single hit or unanswered match there is nothing to take a percentage of. That
    // differs from 0 percent, which is shown as a figure.
    ShowResult(app, Scored(0, 0, 0, 0));
    const std::string rows = AREA + "/Channels/";
    EXPECT_EQ(app.TextOf(AREA + "/Gauge/Percent"), "-");
    EXPECT_FALSE(app.IsActive(AREA + "/Gauge/Unit"));
    EXPECT_EQ(app.TextOf(rows + "SoundRow/Percentage"), "-");
    EXPECT_EQ(app.TextOf(rows + "PositionRow/Percentage"), "-");
    EXPECT_EQ(app.TextOf(AREA + "/Points/Value"), "0");
    app.RunFor(2);
    EXPECT_EQ(Gauge(app), 0);
    EXPECT_FALSE(app.IsActive(KEEP)) << "neither level rule holds";
}

// ---- The review request ------------------------------------------------------------------

TEST(ResultScreen, TheReviewIsAskedOnceTheStoredCountReachesThreeFromAFreshInstall)
{
    Player player;
    player.Settings(2, 20, "2");
    // Listens from before the first result, so a request that came too early would be counted as
    // well.
    KitCalls review("review");
    HeadlessApp& app = player.App();
    // The results read counts of 1, 2, 3 and 4 and store 2, 3, 4 and 5. The request comes at the
    // third, and as the count covers the whole run it has to stay at 1 after the fourth.
    for (int session = 1; session <= 4; ++session) {
        PlaySession(player, true);
        // The first result puts the player on today's board.
        DeclineRankOffer(app);
        app.RunFor(1);
        // A fresh install stores 1, so the count reads 3 on its third result.
        EXPECT_EQ(review.Count("request:ok"), session >= 3 ? 1 : 0) << "result " << session;
        EXPECT_EQ(TableKeyValue::Read(KeyName::ResultCount, "").Value, std::to_string(session + 1));
        // The same N each time, so every session passes alike.
        TableSetting::Update(TableSetting::NLEVEL, "2");
    }
}

// The counts are text because that is how the table holds them, which lets a case seed an empty or
// unreadable one.
struct ReviewCase {
    const char* name;
    const char* stored; // the count before this result; null for none
    bool passed;
    bool review;
    const char* after;
};

class ReviewAtCount : public testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewAtCount, ComesWhenTheCountReadBeforeThisResultLeavesThreeByTwentyAndTheSessionPassed)
{
    const ReviewCase& c = GetParam();
    // Starts as an object, because a json value left untouched would be written out as null and
    // not as an empty object.
    nlohmann::json seed = nlohmann::json::object();
    if (c.stored) {
        seed["store"]["KeyValueTable"] = nlohmann::json::array({{{"Key", "result_count"}, {"Value", c.stored}}});
    }
    HeadlessApp app(seed.dump(), {});
    ASSERT_TRUE(app.RunToFirstScreen());
    TableSetting::Update(TableSetting::NLEVEL, "2");
    TableSetting::Update(TableSetting::DURATION, "20");
    // Has to be listening before the result is shown, since showing it is what sets off the
    // request.
    KitCalls review("review");
    ShowResult(app, c.passed ? Scored(5, 0, 5, 0) : Scored(1, 4, 1, 4));
    app.RunFor(1);
    EXPECT_EQ(review.Count("request:ok"), c.review ? 1 : 0);
    // The count goes up whether or not the session passed or a review was asked for.
    EXPECT_EQ(TableKeyValue::Read(KeyName::ResultCount, "").Value, c.after);
}

// 3 and 23 both leave 3 when divided by 20, and 4 does not. A failed session at 3 brings no
// request yet still stores 4. Empty and unreadable counts are taken as 0, so 1 is stored.
INSTANTIATE_TEST_SUITE_P(Cases, ReviewAtCount,
    testing::Values(ReviewCase{"ThreePassed", "3", true, true, "4"}, ReviewCase{"ThreeFailed", "3", false, false, "4"},
        ReviewCase{"TwentyThreePassed", "23", true, true, "24"}, ReviewCase{"FourPassed", "4", true, false, "5"},
        ReviewCase{"EmptyCountsAsNothing", "", true, false, "1"},
        ReviewCase{"UnreadableCountsAsNothing", "many", true, false, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Sharing ------------------------------------------------------------------------------

TEST(ResultScreen, EachShareHandsOverAFreshPictureAndAPressDuringACaptureSharesNothingMore)
{
    Player player;
    player.Settings(2, 20, "2");
    PlaySession(player, true);
    HeadlessApp& app = player.App();
    DeclineRankOffer(app);
    // Each share writes its picture to this one path, so a later picture takes the place of an
    // earlier one.
    const auto picture = app.DataDir() / ShareMobile::DEFAULT_SCREENSHOT_FILE_NAME;
    KitCalls share("share");
    std::vector<std::string> handedOver;
    std::vector<std::string> texts;
    share.onLine = [&](const nlohmann::json& line) {
        if (line.value("call", "") == "share") {
            // The file is read while the call is being logged; read at the end of the test, both
            // entries would hold the second picture.
            handedOver.push_back(Bytes(picture));
            texts.push_back(line.value("text", ""));
        }
    };

    app.RunFor(0.3); // the gauge is on its way
    // Two presses in one frame: the second comes while the capture runs.
    View(app)->OnClickShare();
    // The handler is called directly so that no frame can pass between the two presses.
    View(app)->OnClickShare();
    ASSERT_TRUE(app.RunUntil([] { return ShareSheet::IsShowing(); }, 60));
    ASSERT_TRUE(app.Tap("DeviceCanvas/ShareSheet/Card/CancelButton"));
    app.RunFor(2); // the gauge is full
    ASSERT_TRUE(app.Tap(SHARE));
    ASSERT_TRUE(app.RunUntil([] { return ShareSheet::IsShowing(); }, 60)) << testing::PrintToString(share.calls);

    // Three presses make two shares: the one made during the capture is dropped, not kept for
    // later.
    ASSERT_EQ(handedOver.size(), 2u) << testing::PrintToString(share.calls);
    EXPECT_FALSE(handedOver[0].empty());
    EXPECT_FALSE(handedOver[1].empty());
    EXPECT_NE(handedOver[0], handedOver[1]) << "the second share handed over the first picture";
    // The file still holds what the second share handed over, so nothing wrote to it afterwards.
    EXPECT_EQ(handedOver[1], Bytes(picture));
    for (const auto& text : texts) {
        EXPECT_EQ(text, ShareMobile::ShareText());
        // Searching backwards from position 0 can match at the start alone, so this checks how the
        // text begins.
        EXPECT_EQ(text.rfind("Brimvale!\n", 0), 0u);
    }
}

// The total's "%" follows its figure, however many digits it has.
TEST(ResultScreen, TheGaugesUnitFollowsItsFigure)
{
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());
    TableSetting::Update(TableSetting::NLEVEL, "2");
    TableSetting::Update(TableSetting::DURATION, "20");
    // Collects the lengths of the figures shown, to prove at the end that the three results really
    // covered three different ones.
    std::set<std::size_t> digits;
    for (const auto& result : {Scored(0, 5, 0, 5), Scored(3, 2, 2, 3), Scored(5, 0, 5, 0)}) {
        ShowResult(app, result);
        app.RunFor(0.5);
        const std::string figure = app.TextOf(AREA + "/Gauge/Percent");
        digits.insert(figure.size());
        Text* number = app.Find(AREA + "/Gauge/Percent")->GetComponent<Text>();
        const auto corners = number->Transform()->ScreenCorners();
        // Screen pixels per layout unit, from the width on screen against the object's own width.
        // Laying the text out at this scale gives positions that can be added to screen corners
        // directly.
        const float scale = (corners[2].x - corners[0].x) / number->Transform()->Size().x;
        const TextLayout& layout = number->Layout(scale);
        ASSERT_EQ(layout.Runs().size(), 1u);
        // The right edge of the drawn digits, not of their box, which may be wider than the text.
        const float end = corners[0].x + layout.Runs()[0].x + layout.Runs()[0].width;
        Text* unit = app.Find(AREA + "/Gauge/Unit")->GetComponent<Text>();
        const float start = unit->Transform()->ScreenCorners()[0].x + unit->Layout(scale).Runs()[0].x;
        // The gap is 6 layout units: at a scale of 2, say, it is 12 pixels, give or take one for
        // rounding.
        EXPECT_NEAR(start - end, 6 * scale, 1) << figure;
    }
    EXPECT_EQ(digits.size(), 3u) << "one, two and three digits";
}

// ---- Language ------------------------------------------------------------------------

// The settings over the result screen change the language: every text in sight follows
// at once, the title and the play buttons too.
TEST(ResultScreen, ALanguageChosenInItsSettingsRelabelsEveryVisibleText)
{
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());
    TableSetting::Update(TableSetting::NLEVEL, "3");
    TableSetting::Update(TableSetting::DURATION, "20");
    ShowResult(app, Scored(0, 5, 0, 5)); // a level down: both play buttons show
    app.RunFor(2);
    ASSERT_TRUE(app.IsActive(KEEP));
    for (auto [button, language] : {std::pair{"JapaneseButton", EnumLanguageSetting::Japanese},
             std::pair{"ChineseButton", EnumLanguageSetting::Chinese}}) {
        // Adds the button's name to a failure message, as both languages run through the same
        // lines.
        SCOPED_TRACE(button);
        ASSERT_TRUE(app.Tap(AREA + "/SettingButton"));
        app.RunFor(0.5);
        ASSERT_TRUE(app.Tap("PopupCanvas/PopupSettingView/Panel/Viewport/MainBody/Language/" + std::string(button)));
        app.RunFrames(1);
        ASSERT_EQ(LocalizeManager::GetNowSetting(), language);
        // Checked with the settings still open, so the popup and the screen beneath it both have
        // to follow the choice at once.
        EXPECT_EQ(EnglishLeftovers(*app.Find("ScreenCanvas")), std::vector<std::string>{});
        EXPECT_EQ(EnglishLeftovers(*app.Find("PopupCanvas")), std::vector<std::string>{});
        ASSERT_TRUE(app.Tap("PopupCanvas/PopupSettingView/Panel/BackButton"));
        app.RunFor(0.5);
        // Asks the result for its title again, now in the new language, so a title kept from when
        // the screen opened would not match.
        EXPECT_EQ(app.TextOf(AREA + "/Title"), View(app)->Result()->GetResultTitle());
        EXPECT_EQ(app.TextOf(PLAY + "/Label"), LocalizeManager::GetText(EnumLocalizeName::RESULT_BUTTON_LEVELDOWN));
    }
}

TEST(ResultScreen, AReviewCardThatComesOverANewGamePausesItAsLeavingTheAppDoes)
{
    // Kept in a variable of its own because Setting holds on to the pointer and uses it again when
    // it goes.
    const std::string delay = AppConfig::EnvironmentName("device.review.delaySeconds");
    Setting slow(delay.c_str(), "6");
    Setting draw("BRIMVALE_ADS_INTERSTITIAL_DRAW", "skip");
    // Follows both settings, so that the configuration read again here includes them.
    AppConfig::Reload();
    nlohmann::json seed;
    // A count of 3 with the passed result below is what makes the review request come.
    seed["store"]["KeyValueTable"] = nlohmann::json::array({{{"Key", "result_count"}, {"Value", "3"}}});
    Player player("20240305", {}, seed.dump());
    // The 60 s duration leaves the game still running through the waits below, so a progress that
    // stands still means a pause and not a finished session.
    player.Settings(2, 60, "2");
    HeadlessApp& app = player.App();
    ShowResult(app, Scored(5, 0, 5, 0));
    DeclineRankOffer(app);
    app.RunFor(1.5);
    // The card must not be up yet, or it would appear over the result screen and the new game
    // would go untested.
    ASSERT_FALSE(ReviewManager::IsShowing());
    ASSERT_TRUE(app.Tap(PLAY));
    ASSERT_TRUE(OnGame(app));
    ASSERT_TRUE(app.RunUntil([] { return ReviewManager::IsShowing(); }, 6 * 60));

    // Under the card the run stands still.
    auto* progress = app.Find(game::AREA + "/Progress")->GetComponent<Slider>();
    const float at = progress->Value();
    app.RunFor(5);
    EXPECT_EQ(progress->Value(), at);
    // The pause popup is not shown while the card is up; it comes once the card has gone.
    EXPECT_FALSE(app.IsActive(game::POPUP));

    // The card goes: the game comes back paused, as from the background.
    app.Back();
    app.RunFor(0.5);
    EXPECT_FALSE(ReviewManager::IsShowing());
    EXPECT_TRUE(app.IsActive(game::POPUP));
    // The game does not go on by itself after the card: its progress is still where it stood when
    // the card came.
    app.RunFor(3);
    EXPECT_EQ(progress->Value(), at);
    AppConfig::Reload();
}

// ---- Pictures for review ---------------------------------------------------------------

class ResultScreenShots : public testing::TestWithParam<std::pair<EnumLanguageSetting, const char*>> {};

TEST_P(ResultScreenShots, PassedFailedAndTheRankOffer)
{
    auto [language, name] = GetParam();
    HeadlessApp app(BoardSeed(812.5f), {});
    ASSERT_TRUE(app.RunToFirstScreen());
    // The language is set before the result screen is opened, so its texts are made in that
    // language from the start.
    LocalizeManager::ChangeSetting(language);
    TableSetting::Update(TableSetting::NLEVEL, "2");
    TableSetting::Update(TableSetting::DURATION, "20");
    TableSetting::Update(TableSetting::INTERVAL, "2");

    ShowResult(app, Scored(4, 1, 5, 0));
    app.RunFor(0.5);
    ASSERT_TRUE(app.IsActive(RANK));
    const Pixels rank = ShotCheck::Take(app, std::string("rank_") + name + ".png");
    EXPECT_TRUE(ShotCheck::NotBlank(rank));
    EXPECT_TRUE(ShotCheck::ReadsInLanguage(*app.Find(RANK)));
    EXPECT_TRUE(ShotCheck::ShowsColourOf(rank, *app.Find(RANK + "/NoButton/Label")));
    ASSERT_TRUE(app.Tap(RANK + "/NoButton"));
    // Long enough after the offer is declined for the gauge to be full, as its colour is looked
    // for in the picture.
    app.RunFor(2);
    // Each result: its words, its title, and the gauge filled in its colour.
    const auto expectResult = [&](const std::string& file) {
        const Pixels result = ShotCheck::Take(app, file);
        EXPECT_TRUE(ShotCheck::NotBlank(result));
        EXPECT_TRUE(ShotCheck::ReadsInLanguage(*app.Find(RESULT)));
        for (const char* part : {"/Title", "/Gauge/Fill", "/PlayButton/Label"}) {
            EXPECT_TRUE(ShotCheck::ShowsColourOf(result, *app.Find(AREA + part)));
        }
    };
    expectResult(std::string("result_passed_") + name + ".png");

    // N goes to 3 so that the failed result has a level to go down to.
    TableSetting::Update(TableSetting::NLEVEL, "3");
    ShowResult(app, Scored(1, 4, 0, 5));
    app.RunFor(2);
    // The day's 812 was announced with the first result and the points have not risen, so no
    // second offer covers this picture.
    ASSERT_FALSE(app.IsActive(RANK));
    expectResult(std::string("result_failed_") + name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultScreenShots,
    testing::Values(std::pair{EnumLanguageSetting::English, "en"}, std::pair{EnumLanguageSetting::Japanese, "ja"},
        std::pair{EnumLanguageSetting::Chinese, "zh"}),
    [](const auto& info) { return std::string(info.param.second); });
