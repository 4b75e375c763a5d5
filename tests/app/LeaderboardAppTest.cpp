#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/InputDriver.h"
#include "data/DateTime.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "localisation/LocalizeManager.h"
#include "online/LeaderboardData.h"
#include "online/NServerTime.h"
#include "online/PopupLeaderboardView.h"
#include "online/PopupNickname.h"
#include "online/PopupScoreInfo.h"
#include "online/RankItemView.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/MobileAds.h"
#include "platform/cloud/CloudFaults.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/AppConfig.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIOutline.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LabelFit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ads/KitRecords.h"

using nlohmann::json;

namespace {

const std::string BOARD = "PopupCanvas/PopUpLeaderboardView";
const std::string PANEL = BOARD + "/Panel";
const std::string NICKNAME = "PopupCanvas/PopupNickname";
const std::string INFO = "PopupCanvas/PopupScoreInfo";
const std::string HOME_BUTTON = "ScreenCanvas/ScreenHomeView/SafeArea/LeaderboardButton";

// Thursday; its week runs from Monday 2026-03-02 to Sunday 2026-03-08.
const char* SERVER_TIME = "2026-03-05 10:00:00";
const char* DAY_KEY = "Leaderboard/Daily/2026-03-05";
const char* WEEK_KEY = "Leaderboard/Weekly/2026-03-02_2026-03-08";
const char* ALL_KEY = "Leaderboard/AllTime/AllTime";

struct Board {
    int language = 1;
    bool nicknameDone = true;
    // The player finished a session today whose bests are not uploaded yet.
    bool pendingUpload = true;
    int dailyOthers = 80;
    int weeklyOthers = 30;
    int allTimeOthers = 12;
    std::string serverTime = SERVER_TIME;
    std::string refreshDaily = "2026-03-05 23:59:59";
    std::string refreshWeekly = "2026-03-08 23:59:59";
    // The player's stored nickname, when not the default.
    std::string nickname;
    // Nicknames of others on today's board, by place from 0.
    std::vector<std::pair<int, std::string>> dailyNames;
    // Past a third result in an earlier run, so the ads kit starts.
    bool adsKitStarts = false;
};

json Date(const std::string& text) { return {{"$date", text}}; }

DateTime At(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    return DateTime(year, month, day, hour, minute, second);
}

// Others' documents: `prefix`0 best, falling by 20 points a place from `top`.
json Others(const std::string& prefix, int count, double top)
{
    json docs = json::object();
    for (int i = 0; i < count; ++i) {
        docs[prefix + std::to_string(i)] = {{"Nickname", prefix + std::to_string(i)}, {"Points", top - 20.0 * i},
            {"Session", static_cast<double>(i + 1)}, {"NLevel", 2}, {"Duration", 30.0}, {"Interval", 2.5},
            {"SoundPercentage", 60.0}, {"PositionPercentage", 70.0}, {"PointsPercentage", 65.0}};
    }
    return docs;
}

std::string Seed(const Board& b)
{
    json store = {{"KeyValueTable",
        {{{"Key", "server_time"}, {"Value", Date(b.serverTime)}},
            {{"Key", "refresh_daily"}, {"Value", Date(b.refreshDaily)}},
            {{"Key", "refresh_weekly"}, {"Value", Date(b.refreshWeekly)}},
            {{"Key", "key_is_send_leaderboard"}, {"Value", b.pendingUpload}},
            // The first reminder prompt was shown; it would cover the board once home shows.
            {{"Key", "remind_notification_home_first"}, {"Value", "True"}}}}};
    if (b.adsKitStarts) {
        store["KeyValueTable"].push_back({{"Key", "result_count"}, {"Value", "3"}});
    }
    // Past the first-run questions, which would cover the board too.
    store["SettingTable"] = {{{"Name", "interval"}, {"Value", "2.5"}}, {{"Name", "show_help"}, {"Value", "True"}}};
    if (b.nicknameDone) {
        store["SettingTable"].push_back({{"Name", "inputted_nickname_done"}, {"Value", true}});
    }
    if (b.pendingUpload) {
        store["ScoreTable"] = {{{"Score", 812.5}, {"Percentage", 87.5}, {"SoundPercentage", 80.0},
            {"PositionPercentage", 95.0}, {"NLevel", 3}, {"Duration", 30.0}, {"Interval", 2.5},
            {"CreatedAtDate", Date("2026-03-05")}, {"CreatedAtDateTime", Date(SERVER_TIME)}}};
        store["SessionTable"] = {{{"Session", 4}, {"CreatedAtDate", Date("2026-03-05")}}};
    }
    json cloud = json::object();
    // Around the player's 812.5: forty above, forty below.
    if (b.dailyOthers > 0) {
        cloud[DAY_KEY] = Others("d", b.dailyOthers, 1620);
        for (const auto& [place, name] : b.dailyNames) {
            cloud[DAY_KEY]["d" + std::to_string(place)]["Nickname"] = name;
        }
    }
    if (!b.nickname.empty()) {
        store["UserTable"] = {{{"Id", 1}, {"Nickname", b.nickname}}};
    }
    if (b.weeklyOthers > 0) {
        cloud[WEEK_KEY] = Others("w", b.weeklyOthers, 5000);
    }
    if (b.allTimeOthers > 0) {
        cloud[ALL_KEY] = Others("a", b.allTimeOthers, 90000);
    }
    return json{{"prefs", {{"LocalizeSetting", b.language}}}, {"store", store}, {"cloud", cloud}}.dump();
}

class LeaderboardApp : public testing::Test {
protected:
    void SetUp() override
    {
        // The cloud stamps its time in UTC and the wall clock starts at a local time:
        // in UTC the two agree.
        if (const char* zone = std::getenv("TZ")) {
            _zone = zone;
        }
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override
    {
        app.reset();
        ::unsetenv("BRIMVALE_CLOCK_START");
        ::unsetenv("BRIMVALE_CLOUD_FAIL");
        if (_zone) {
            ::setenv("TZ", _zone->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        AppConfig::Reload();
    }
    // Runs to the home screen, whose server-time check then reads the board's time off
    // the wall clock, so the seeded periods stay the current ones.
    void Boot(const Board& board = {})
    {
        ::setenv("BRIMVALE_CLOCK_START", board.serverTime.c_str(), 1);
        AppConfig::Reload();
        app = std::make_unique<HeadlessApp>(Seed(board), AppOptions{});
        ASSERT_TRUE(app->RunToFirstScreen());
        ASSERT_TRUE(
            app->RunUntil([] { return ScreenManager::Instance()->CurrentScreen()->Name() == "ScreenHomeView"; }, 600));
        const DateTime seeded = At(board.serverTime);
        ASSERT_TRUE(app->RunUntil([&] { return NServerTime::GetServerDateTime() != seeded; }, 600));
        app->RunFor(0.2);
        ASSERT_TRUE(PopupManager::Instance()->Actives().empty());
        // The server's clock reads the board's time plus the engine time since the start,
        // behind by the check's round trip.
        const double ahead = static_cast<double>(NServerTime::GetServerDateTimeNow().Ticks() - seeded.Ticks()) /
            DateTime::TicksPerSecond;
        ASSERT_NEAR(ahead, EngineTime::Time(), 0.25);
    }
    // Starts the program and runs it until home reads today's board ahead; on `folder`
    // when given, which then outlives the run.
    void BootUntilReadingAhead(const Board& board = {}, const TempDir* folder = nullptr)
    {
        ::setenv("BRIMVALE_CLOCK_START", board.serverTime.c_str(), 1);
        AppConfig::Reload();
        if (folder) {
            std::ofstream(*folder / "seed.json") << Seed(board);
            AppOptions options;
            options.seed = *folder / "seed.json";
            app = std::make_unique<HeadlessApp>(HeadlessApp::Folder{*folder / "data"}, options);
        } else {
            app = std::make_unique<HeadlessApp>(Seed(board), AppOptions{});
        }
        ASSERT_TRUE(app->RunUntil(LeaderboardData::IsReadingAhead, 600));
    }
    void RunUntilReadAhead()
    {
        ASSERT_TRUE(app->RunUntil([] { return !LeaderboardData::IsReadingAhead(); }, 600));
    }
    void Open(bool snap = true, std::function<void()> end = {})
    {
        PopupManager::ShowLeaderboard(PeriodType::Daily, ScoreType::Points, std::move(end), snap);
    }
    static PopupLeaderboardView* View()
    {
        for (auto* popup : PopupManager::Instance()->Actives()) {
            if (auto* view = popup->GetComponent<PopupLeaderboardView>()) {
                return view;
            }
        }
        return nullptr;
    }
    bool Loaded()
    {
        return app->RunUntil([] { return View() && !View()->IsLoading(); }, 2000) && (app->RunFor(0.3), true);
    }
    static RecyclingList& List() { return *View()->scroller; }
    // The rows in view, in index order.
    static std::vector<RankItemView*> Rows()
    {
        std::vector<RankItemView*> rows;
        for (auto& [index, row] : List().ActiveRows()) {
            rows.push_back(static_cast<RankItemView*>(row.Get()));
        }
        return rows;
    }
    static std::string Cell(RankItemView* row, const char* label)
    {
        return row->GameObject()->Find(label)->GetComponent<Text>()->GetText();
    }
    static RankItemView* Own()
    {
        for (auto* row : Rows()) {
            if (row->Shown() && row->Shown()->Id == TableUser::Read().DocumentId) {
                return row;
            }
        }
        return nullptr;
    }
    static float Alpha(const std::string& path)
    {
        return SceneManager::Find(path)->GetComponent<CanvasGroup>()->Alpha();
    }
    std::string Notice() const { return app->TextOf(PANEL + "/Loading/Notice/Text"); }
    void TapObject(GameObject& object)
    {
        const Vector2 at = InputDriver::CentreOf(object);
        InputDriver::PointerDown(at);
        app->RunFrames(1);
        InputDriver::PointerUp(at);
        app->RunFrames(1);
    }
    void Backspace(int times)
    {
        for (int i = 0; i < times; ++i) {
            InputEvent e;
            e.type = InputEventType::KeyDown;
            e.key = Key::Backspace;
            EventSystem::Enqueue(e);
            app->RunFrames(1);
        }
    }

    std::unique_ptr<HeadlessApp> app;

private:
    std::optional<std::string> _zone;
};

TEST_F(LeaderboardApp, AFreshPlayerNamesThemselvesFirstAndThenSeesTheirRowMarkedAndCentred)
{
    Board board;
    board.nicknameDone = false;
    board.language = 2;
    Boot(board);
    Open();
    app->RunFor(0.3);

    // The nickname comes first, and nothing loads behind it.
    ASSERT_TRUE(app->IsActive(NICKNAME));
    EXPECT_EQ(List().Count(), 0);
    EXPECT_FALSE(View()->IsLoading());
    auto* field = app->Find(NICKNAME + "/Panel/NameField")->GetComponent<InputField>();
    EXPECT_EQ(field->GetText(), LocalizeManager::GetText(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS));

    // Emptied, OK cannot be pressed; the limit counts characters, not bytes.
    ASSERT_TRUE(app->Tap(NICKNAME + "/Panel/NameField"));
    Backspace(static_cast<int>(field->GetText().size()));
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(app->Find(NICKNAME + "/Panel/OkButton")->GetComponent<Button>()->Interactable());
    app->Type("あいうえおかきくけこさしす");
    EXPECT_EQ(field->GetText(), "あいうえおかきくけこさし");
    Backspace(12);
    app->Type("さくら");
    ASSERT_TRUE(app->Find(NICKNAME + "/Panel/OkButton")->GetComponent<Button>()->Interactable());
    ASSERT_TRUE(app->Tap(NICKNAME + "/Panel/OkButton"));

    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(app->IsActive(NICKNAME));
    EXPECT_EQ(TableUser::Read().Nickname, "さくら");
    EXPECT_EQ(List().Count(), 81);
    RankItemView* own = Own();
    ASSERT_NE(own, nullptr) << "the player's row is not in view";
    EXPECT_EQ(Cell(own, "Name"), "さくら");
    EXPECT_EQ(Cell(own, "Rank/Text"), "42");
    EXPECT_EQ(Cell(own, "Figure"), "813");
    EXPECT_EQ(own->GetComponent<UIOutline>()->GetColor(), own->states[1]);
    for (auto* row : Rows()) {
        if (row != own) {
            EXPECT_EQ(row->GetComponent<UIOutline>()->GetColor(), row->states[0]);
        }
    }
    const float middle = InputDriver::CentreOf(*app->Find(PANEL + "/List")).y;
    EXPECT_NEAR(InputDriver::CentreOf(*own->GameObject()).y, middle, 2);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Indicator"), 0);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 0);
}

TEST_F(LeaderboardApp, AnUnchangedNameIsTheAnonymousOneAndAPlayerWithoutADocumentIsNeverMarked)
{
    Board board;
    board.nicknameDone = false;
    board.pendingUpload = false;
    Boot(board);
    Open(true);
    app->RunFor(0.3);
    ASSERT_TRUE(app->Tap(NICKNAME + "/Panel/OkButton"));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(TableUser::Read().Nickname, "Anonymous");
    EXPECT_EQ(TableSetting::Read(TableSetting::INPUTTED_NICKNAME_DONE, "").Value, "True");

    // Nothing was due, so no upload made a document for the player.
    EXPECT_EQ(TableUser::Read().DocumentId, "");
    EXPECT_EQ(List().Count(), 80);
    EXPECT_FLOAT_EQ(List().scrollRect->ScrollPosition(), 0);
    for (auto* row : Rows()) {
        EXPECT_EQ(row->GetComponent<UIOutline>()->GetColor(), row->states[0]);
    }
}

TEST_F(LeaderboardApp, NamesAreDrawnAsWrittenOnOneLineCutToTheirRow)
{
    Board board;
    board.dailyOthers = 6;
    const std::string giant = "<size=999>X";
    const std::string hidden = "<color=#F4F6F800>Hidden";
    const std::string longName(40, 'W');
    board.dailyNames = {{0, giant}, {1, hidden}, {2, longName}, {3, "\u202Eevil\nname"}};
    // Stored before the field refused such characters: it goes up clean.
    board.nickname = std::string("Ada\x01\u202E", 7) + std::string(1, '\0');
    Boot(board);
    Open(false);
    ASSERT_TRUE(Loaded());

    const std::vector<RankItemView*> rows = Rows();
    ASSERT_GE(rows.size(), 7u);
    const std::vector<std::string> shown = {giant, hidden, longName, "evilname", "d4", "d5", "Ada"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(rows[i], "Name"), shown[i]);
        LabelFit::ExpectOnePlainLineInItsBox(*rows[i]->nameTxt.Get());
    }
    EXPECT_EQ(rows[6], Own());
    // The long name is cut, not shrunk past the row's smallest size or run past it.
    const float scale = Canvas::ScaleFactorFor(Screen::Width(), Screen::Height());
    EXPECT_TRUE(LabelFit::LineText(rows[2]->nameTxt->Layout(scale)).ends_with("\u2026"));
    EXPECT_EQ(LabelFit::LineText(rows[0]->nameTxt->Layout(scale)), giant);
}

TEST_F(LeaderboardApp, EachFilterShowsItsOwnListAndTheChosenSegmentReadsNothing)
{
    Boot();
    Open(false);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Cell(Rows().front(), "Name"), "d0");
    EXPECT_EQ(Cell(Rows().front(), "Figure"), "1620");

    ASSERT_TRUE(app->Tap(PANEL + "/Period/Weekly"));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(List().Count(), 31);
    EXPECT_EQ(Cell(Rows().front(), "Name"), "w0");

    ASSERT_TRUE(app->Tap(PANEL + "/Period/AllTime"));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(List().Count(), 13);
    EXPECT_EQ(Cell(Rows().front(), "Name"), "a0");

    // By sessions: the others have 1 to 12, the player 4 this far.
    ASSERT_TRUE(app->Tap(PANEL + "/Ranking/Sessions"));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Cell(Rows().front(), "Name"), "a11");
    EXPECT_EQ(Cell(Rows().front(), "Figure"), "12");

    // The chosen segment lies under the selector: a tap there starts no load.
    const int rows = List().CreatedRowCount();
    ASSERT_TRUE(app->Tap(PANEL + "/Ranking/Selector"));
    ASSERT_TRUE(app->Tap(PANEL + "/Period/Selector"));
    app->RunFrames(5);
    EXPECT_FALSE(View()->IsLoading());
    EXPECT_EQ(Alpha(PANEL + "/Loading/Indicator"), 0);
    EXPECT_EQ(List().CreatedRowCount(), rows);
    EXPECT_EQ(Cell(Rows().front(), "Name"), "a11");
}

TEST_F(LeaderboardApp, ARowOpensItsDetailsAndBackClosesTheBoardBeforeItsCallbackRuns)
{
    Boot();
    bool closedFirst = false;
    int ends = 0;
    Open(true, [&] {
        ++ends;
        closedFirst = !PopupManager::Instance()->IsOpen(PopupManager::LEADERBOARD_NAME);
        // What the caller opens next stays open.
        PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    });
    ASSERT_TRUE(Loaded());
    RankItemView* own = Own();
    ASSERT_NE(own, nullptr);
    TapObject(*own->GameObject());
    app->RunFor(1.6);
    ASSERT_TRUE(app->IsActive(INFO));
    EXPECT_EQ(app->TextOf(INFO + "/Panel/Points/Value"), "813");
    EXPECT_EQ(app->TextOf(INFO + "/Panel/Total/Value"), "88");
    EXPECT_EQ(app->TextOf(INFO + "/Panel/Settings/Level/Value"), "N   =   3");
    EXPECT_EQ(app->TextOf(INFO + "/Panel/Settings/Interval/Value"), "3");
    EXPECT_FLOAT_EQ(app->Find(INFO + "/Panel/Total/Fill")->GetComponent<Image>()->FillAmount(), 0.875f);
    EXPECT_FLOAT_EQ(app->Find(INFO + "/Panel/Position/Fill")->GetComponent<Image>()->FillAmount(), 0.95f);

    ASSERT_TRUE(app->Tap(INFO + "/Panel/OkButton"));
    app->RunFrames(1);
    EXPECT_FALSE(app->IsActive(INFO));
    ASSERT_TRUE(app->IsActive(BOARD));

    ASSERT_TRUE(app->Tap(PANEL + "/BackButton"));
    app->RunFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(closedFirst);
    EXPECT_FALSE(app->IsActive(BOARD));
    EXPECT_TRUE(app->IsActive("PopupCanvas/ConfirmViewOk"));
}

TEST_F(LeaderboardApp, TheBannerIsRequestedOnOpeningAndHiddenOnClosing)
{
    Board board;
    board.adsKitStarts = true;
    Boot(board);
    // The consent flow of the start allows ads and starts the kit first.
    ASSERT_TRUE(app->RunUntil([] { return ConsentInformation::CanRequestAds() && MobileAds::IsInitialized(); }, 600));
    Open();
    ASSERT_TRUE(Loaded());
    // Loaded, not only asked for: a banner that failed would be made anew next time, and
    // whether its failure came before the next opening would hang on the machine's load.
    ASSERT_TRUE(app->RunUntil([] { return !KitRecords::Callbacks("BannerView.OnBannerAdLoaded").empty(); }, 120));
    EXPECT_EQ(KitRecords::Calls("BannerView.Create").size(), 1u);
    EXPECT_TRUE(KitRecords::Calls("BannerView.Hide").empty());
    ASSERT_TRUE(app->Tap(PANEL + "/BackButton"));
    app->RunFrames(2);
    EXPECT_FALSE(app->IsActive(BOARD));
    EXPECT_EQ(KitRecords::Calls("BannerView.Hide").size(), 1u);

    // The next opening shows the same pooled view again.
    Open();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(KitRecords::Calls("BannerView.Create").size(), 1u);
}

TEST_F(LeaderboardApp, ASlowServerShowsTheNoConnectionNoticeAtFiveSecondsAndNoSpinnerStays)
{
    Boot();
    CloudFaults slow;
    slow.latencySeconds = 6;
    DocumentDatabase::DefaultInstance()->SetFaults(slow);
    Open();
    app->RunFor(4.9);
    EXPECT_TRUE(View()->IsLoading());
    EXPECT_EQ(Alpha(PANEL + "/Loading/Indicator"), 1);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 0);
    app->RunFor(0.15);
    EXPECT_FALSE(View()->IsLoading());
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 1);
    EXPECT_EQ(Notice(), LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET));
    app->RunFor(0.3);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Indicator"), 0);

    // The late answers change nothing on screen.
    app->RunFor(20);
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 1);
}

TEST_F(LeaderboardApp, FailingReadsAndAnEmptyBoardEachShowTheirNotice)
{
    Board board;
    board.pendingUpload = false;
    board.weeklyOthers = 0;
    Boot(board);
    Open(false);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 0);

    ASSERT_TRUE(app->Tap(PANEL + "/Period/Weekly"));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 1);
    EXPECT_EQ(Notice(), LocalizeManager::GetText(EnumLocalizeName::LABEL_LEADERBOARD_NO_PLAYERS));
    EXPECT_EQ(Alpha(PANEL + "/Loading/Indicator"), 0);

    CloudFaults failing;
    failing.failing = CloudFaults::ParseOperations("query");
    DocumentDatabase::DefaultInstance()->SetFaults(failing);
    ASSERT_TRUE(app->Tap(PANEL + "/Period/AllTime"));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 1);
    EXPECT_EQ(Notice(), LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET));
    EXPECT_EQ(Alpha(PANEL + "/Loading/Indicator"), 0);
}

TEST_F(LeaderboardApp, ABoardClosedWhileLoadingIsLeftAloneByTheLateAnswer)
{
    Boot();
    CloudFaults slow;
    slow.latencySeconds = 2;
    DocumentDatabase::DefaultInstance()->SetFaults(slow);
    Open();
    app->RunFor(0.5);
    ASSERT_TRUE(app->Tap(PANEL + "/BackButton"));
    // The upload and the fetch finish, and the time limits would have ended, with the board gone.
    app->RunFor(8);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(PopupManager::Instance()->Actives().empty());
}

TEST_F(LeaderboardApp, OnlyTheNewestOfOverlappingLoadsReachesTheView)
{
    Boot();
    CloudFaults slow;
    slow.latencySeconds = 1;
    DocumentDatabase::DefaultInstance()->SetFaults(slow);
    Open(false);
    app->RunFor(0.2);
    // Weekly asked for while daily is still on its way; daily's answer lands first.
    ASSERT_TRUE(app->Tap(PANEL + "/Period/Weekly"));
    ASSERT_TRUE(Loaded());
    app->RunFor(3);
    EXPECT_EQ(List().Count(), 31);
    EXPECT_EQ(Cell(Rows().front(), "Name"), "w0");
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 0);
}

struct CountdownCase {
    const char* name;
    const char* serverTime;
    const char* period; // the segment to tap, or "" for daily
    // Engine seconds from the start, when the wall clock stood at the server time.
    double since;
    const char* label;
};

class LeaderboardCountdown : public LeaderboardApp, public testing::WithParamInterface<CountdownCase> {};

TEST_P(LeaderboardCountdown, ReadsTheTimeLeftToTheReset)
{
    const auto& c = GetParam();
    Board board;
    board.serverTime = c.serverTime;
    Boot(board);
    Open(false);
    if (*c.period) {
        ASSERT_TRUE(app->Tap(PANEL + "/Period/" + c.period));
    }
    app->RunFor(c.since - EngineTime::Time());
    const std::string timer = *c.period ? c.period : "Daily";
    ASSERT_TRUE(app->IsActive(PANEL + "/Countdown/" + timer));
    EXPECT_EQ(app->TextOf(PANEL + "/Countdown/" + timer), std::string("Resets in ") + c.label);
}

// The day resets at 23:59:59 on 2026-03-05, the week at 23:59:59 on Sunday 2026-03-08.
// Home checks the server time over a second in, so a reset must come after that, or
// the check has already moved on to the next period.
INSTANTIATE_TEST_SUITE_P(AroundResets, LeaderboardCountdown,
    testing::Values(CountdownCase{"DayHoursLeft", "2026-03-05 20:55:51", "", 2.5, "3h 4m 5s"},
        CountdownCase{"DaySecondsLeft", "2026-03-05 23:59:50", "", 4.5, "0h 0m 4s"},
        CountdownCase{"DayPassedStopsAtZero", "2026-03-05 23:59:50", "", 30, "0h 0m 0s"},
        CountdownCase{"WeekDaysLeft", "2026-03-05 20:55:51", "Weekly", 2.5, "3d 3h 4m"},
        CountdownCase{"WeekUnderADay", "2026-03-08 23:58:00", "Weekly", 2.5, "0h 1m 56s"},
        CountdownCase{"WeekPassedStopsAtZero", "2026-03-08 23:59:56", "Weekly", 5, "0h 0m 0s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardApp, ACountdownKeepsRunningWhileAnotherPeriodIsShown)
{
    Board board;
    board.serverTime = "2026-03-05 20:55:51";
    Boot(board);
    Open(false);
    app->RunFor(2.5 - EngineTime::Time());
    EXPECT_EQ(app->TextOf(PANEL + "/Countdown/Daily"), "Resets in 3h 4m 5s");
    ASSERT_TRUE(app->Tap(PANEL + "/Period/Weekly"));
    EXPECT_FALSE(app->IsActive(PANEL + "/Countdown/Daily"));
    app->RunFor(60);
    ASSERT_TRUE(app->Tap(PANEL + "/Period/Daily"));
    app->RunFrames(2);
    EXPECT_EQ(app->TextOf(PANEL + "/Countdown/Daily"), "Resets in 3h 3m 5s");

    // All time has no reset: the fixed label alone.
    ASSERT_TRUE(app->Tap(PANEL + "/Period/AllTime"));
    EXPECT_TRUE(app->IsActive(PANEL + "/Countdown/Default"));
    EXPECT_FALSE(app->IsActive(PANEL + "/Countdown/Heading"));
    EXPECT_FALSE(app->IsActive(PANEL + "/Countdown/Daily"));
    EXPECT_FALSE(app->IsActive(PANEL + "/Countdown/Weekly"));
}

TEST_F(LeaderboardApp, TheScrollToThePlayerComesOncePerRankingAndOpening)
{
    Board board;
    board.weeklyOthers = 60;
    Boot(board);
    Open(true);
    ASSERT_TRUE(Loaded());
    ASSERT_NE(Own(), nullptr);
    auto* scroll = List().scrollRect.Get();
    EXPECT_GT(scroll->ScrollPosition(), 0);

    // Weekly: the player's week places them 61st of 61, and the first visit scrolls there.
    ASSERT_TRUE(app->Tap(PANEL + "/Period/Weekly"));
    ASSERT_TRUE(Loaded());
    EXPECT_NE(Own(), nullptr);

    // Back on daily the list starts from the top again.
    ASSERT_TRUE(app->Tap(PANEL + "/Period/Daily"));
    ASSERT_TRUE(Loaded());
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 0);
    EXPECT_EQ(Own(), nullptr);
    EXPECT_EQ(Cell(Rows().front(), "Rank/Text"), "1");
}

// Home reads today's board ahead so that the button's popup finds the store warm; the
// popup must still read the board itself, and meet its own faults.

TEST_F(LeaderboardApp, AnOpeningAfterHomeReadTheBoardAheadShowsTheBoardAsItIsNow)
{
    BootUntilReadingAhead();
    RunUntilReadAhead();
    // Since the read-ahead, the last of the others passed everyone and a newcomer came in.
    auto db = DocumentDatabase::DefaultInstance();
    auto passed = db->Update(DAY_KEY, "d79", {{"Points", 5000.0}});
    DataMap newcomer = {{"Nickname", "newcomer"}, {"Points", 1000.0}, {"Session", 1.0}, {"NLevel", 2},
        {"Duration", 30.0}, {"Interval", 2.5}, {"SoundPercentage", 60.0}, {"PositionPercentage", 70.0},
        {"PointsPercentage", 65.0}};
    auto joined = db->Set(DAY_KEY, "newcomer", newcomer);
    ASSERT_TRUE(app->RunUntil([&] { return passed.IsCompleted() && joined.IsCompleted(); }, 600));

    ASSERT_TRUE(app->Tap(HOME_BUTTON));
    ASSERT_TRUE(Loaded());
    const auto& shown = *View()->currentData;
    ASSERT_EQ(shown.size(), 82u);
    EXPECT_EQ(shown[0].Id, "d79");
    EXPECT_FLOAT_EQ(shown[0].Points, 5000);
    // d0 to d30 are above 1000 points.
    EXPECT_EQ(shown[32].Id, "newcomer");
    List().scrollRect->SetScrollPosition(0);
    app->RunFrames(2);
    EXPECT_EQ(Cell(Rows().front(), "Name"), "d79");
    EXPECT_EQ(Cell(Rows().front(), "Figure"), "5000");
}

TEST_F(LeaderboardApp, ABoardOpenedWhileHomeStillReadsAheadShowsItsOwnRowsOnce)
{
    Board board;
    ::setenv("BRIMVALE_CLOCK_START", board.serverTime.c_str(), 1);
    AppConfig::Reload();
    app = std::make_unique<HeadlessApp>(Seed(board), AppOptions{});
    ASSERT_TRUE(app->RunUntil(
        [] {
            auto* screens = ScreenManager::Instance();
            return screens && screens->CurrentScreen() && screens->CurrentScreen()->Name() == "ScreenHomeView";
        },
        600));
    // The read-ahead's answer is then still on its way when the popup asks.
    CloudFaults slow;
    slow.latencySeconds = 0.5;
    DocumentDatabase::DefaultInstance()->SetFaults(slow);
    ASSERT_TRUE(app->RunUntil(LeaderboardData::IsReadingAhead, 600));
    ASSERT_TRUE(app->Tap(HOME_BUTTON));
    ASSERT_TRUE(LeaderboardData::IsReadingAhead());
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->IsLoading());

    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(LeaderboardData::IsReadingAhead());
    EXPECT_EQ(List().Count(), 81);
    ASSERT_NE(Own(), nullptr);
    EXPECT_EQ(Cell(Own(), "Rank/Text"), "42");
    const float position = List().scrollRect->ScrollPosition();
    EXPECT_GT(position, 0);
    const int created = List().CreatedRowCount();

    // Nothing the read-ahead brought loads the list again or moves it.
    app->RunFor(3);
    EXPECT_FALSE(View()->IsLoading());
    EXPECT_EQ(List().Count(), 81);
    EXPECT_FLOAT_EQ(List().scrollRect->ScrollPosition(), position);
    EXPECT_EQ(List().CreatedRowCount(), created);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 0);
}

struct FailedReadAheadCase {
    const char* name;
    // Whether the server answers again by the time the popup reads.
    bool healed;
};

class LeaderboardFailedReadAhead : public LeaderboardApp, public testing::WithParamInterface<FailedReadAheadCase> {};

TEST_P(LeaderboardFailedReadAhead, LeavesThePopupsOwnReadAndNoticeAsTheyWere)
{
    LogCapture log;
    ::setenv("BRIMVALE_CLOUD_FAIL", "query", 1);
    BootUntilReadingAhead();
    RunUntilReadAhead();
    EXPECT_EQ(log.Count("The leaderboard read-ahead failed"), 1);
    if (GetParam().healed) {
        DocumentDatabase::DefaultInstance()->SetFaults({});
    }
    ASSERT_TRUE(app->Tap(HOME_BUTTON));
    ASSERT_TRUE(Loaded());
    if (GetParam().healed) {
        EXPECT_EQ(List().Count(), 81);
        EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 0);
    } else {
        EXPECT_EQ(List().Count(), 0);
        EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 1);
        EXPECT_EQ(Notice(), LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET));
    }
    EXPECT_EQ(Alpha(PANEL + "/Loading/Indicator"), 0);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(FromConfiguration, LeaderboardFailedReadAhead,
    testing::Values(FailedReadAheadCase{"ServerBackForThePopup", true}, FailedReadAheadCase{"StillFailing", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardApp, AGameEndedDuringTheReadAheadEndsCleanlyAndTheNextStartReadsAheadAgain)
{
    TempDir folder;
    LogCapture log;
    BootUntilReadingAhead(Board{}, &folder);
    app.reset();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The same folder, started again in this process: its store is whole.
    app = std::make_unique<HeadlessApp>(HeadlessApp::Folder{folder / "data"}, AppOptions{});
    ASSERT_TRUE(app->RunUntil(LeaderboardData::IsReadingAhead, 600));
    RunUntilReadAhead();
    ASSERT_TRUE(app->Tap(HOME_BUTTON));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(List().Count(), 81);
    EXPECT_EQ(Alpha(PANEL + "/Loading/Notice"), 0);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
