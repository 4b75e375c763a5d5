/*
 * Plays the reminder feature through as a player meets it, from the prompt through the permission
 * dialog to the time picker, and covers incoming push messages and damaged files. Tests boot a
 * headless program, tap objects by scene path, advance time and then read the schedule, the stored
 * status, the analytics events or the log. Time passes only when a test runs frames, so the short
 * waits between steps decide which delayed action has already happened. Damaged-file tests write a
 * data folder first and start the program on it directly instead of through Boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "app/InputDriver.h"
#include "data/DateTime.h"
#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/SwipeController.h"
#include "localisation/LocalizeManager.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/cloud/PushMessagingKit.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/device/NotificationToast.h"
#include "platform/device/NotificationsKit.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SnapWheel.h"
#include "platform/ui/Text.h"
#include "reminders/PopupRemindFirst.h"
#include "reminders/PopupTimerSimple.h"
#include "reminders/RemindStarter.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

const std::string PROMPT = "PopupCanvas/PopupRemindFirst";
const std::string PICKER = "PopupCanvas/PopupTimerSimple";
// The dialog has no PopupCanvas prefix because it stands outside the popup canvas, which lets it
// survive a scene load and sort above popups.
const std::string DIALOG = "NotificationPermissionDialog";
const std::string ALLOW = DIALOG + "/Card/Buttons/Allow";
const std::string DENY = DIALOG + "/Card/Buttons/Deny";

// A file that cannot be opened reads as an empty string, so counting events in a log not yet
// written gives zero.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The whole program on a fresh data folder, its wall clock standing at 06:00 on a
// Monday in a zone without clock changes.
class Reminders : public testing::Test {
protected:
    // Both settings have to be in place before Boot. No permission answer is given here, so the
    // dialog appears unless a test sets one.
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Tokyo", 1);
        ::tzset();
        ::setenv("BRIMVALE_CLOCK_START", "2026-03-02 06:00:00", 1);
    }
    // The permission answer is cleared even though only some tests set it. Left behind, it would
    // answer the dialog that later tests expect to tap.
    void TearDown() override
    {
        app.reset();
        ::unsetenv("BRIMVALE_CLOCK_START");
        ::unsetenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER");
    }
    void Boot(AppOptions options = {})
    {
        // Past the first-run questions, which would cover the prompts once home shows.
        app = std::make_unique<HeadlessApp>(
            R"({"store": {"SettingTable": [{"Name": "show_help", "Value": "True"}]}})", options);
        ASSERT_TRUE(
            app->RunUntil([] { return ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); }, 120));
        // Lets the start settle a little beyond the first screen before a test opens anything.
        app->RunFor(0.3);
    }
    void OpenPrompt()
    {
        ASSERT_TRUE(PopupManager::Show<PopupRemindFirst>(PopupRemindFirst::TEMPLATE_NAME, PopupManager::POPUP_FOLDER));
        app->RunFor(0.2);
    }
    static std::string Status() { return TableKeyValue::Read(KeyName::RemindNotificationStatus, "").Value; }
    static std::vector<std::string> Fires()
    {
        std::vector<std::string> out;
        for (const auto& n : NotificationsKit::Scheduled()) {
            out.push_back(std::to_string(n.id) + " " + NotificationsKit::LocalText(n.notification.fireTime));
        }
        return out;
    }
    // Looks the picker up anew on each call and gives null while none is open, so tests use it
    // both as a check for presence and as access to the component.
    PopupTimerSimple* Picker() const
    {
        auto* o = app->Find(PICKER);
        return o ? o->GetComponent<PopupTimerSimple>() : nullptr;
    }
    // Turns a wheel as a player does: a slow drag that stops before letting go, so the
    // wheel settles on the item under the finger instead of gliding on.
    void Turn(const std::string& wheelPath, int target)
    {
        GameObject* o = app->Find(wheelPath);
        auto* wheel = o->GetComponent<SnapWheel>();
        const Vector2 from = InputDriver::CentreOf(*o);
        // An item is 100 units high, scaled to pixels. Going from hour 7 to 21 at scale 1 makes 14
        // * 100 = 1400 pixels, about 23 per frame over 60 steps. A higher target needs a falling
        // y, hence the minus sign below.
        const float distance = static_cast<float>(target - wheel->CentredItem()) * 100.0f * InputDriver::ScaleOf(*o);
        constexpr int STEPS = 60;
        InputDriver::PointerDown(from);
        app->RunFrames(1);
        for (int i = 1; i <= STEPS; ++i) {
            InputDriver::PointerMove(from + Vector2{0, -distance * static_cast<float>(i) / STEPS});
            app->RunFrames(1);
        }
        app->RunFrames(10);
        // The release lies where the last move ended, so it adds no motion of its own.
        InputDriver::PointerUp(from + Vector2{0, -distance});
        app->RunFor(1);
        ASSERT_TRUE(wheel->IsAtRest());
        // Checked here so that a wheel stopping on the wrong item is reported at the turn, not
        // later as a wrong stored time.
        ASSERT_EQ(wheel->CentredItem(), target);
    }

    // Created with the fixture and so already recording during Boot. Tests that compare the whole
    // list of names clear it first.
    AnalyticsRecorder analytics;
    std::unique_ptr<HeadlessApp> app;
};

} // namespace

TEST_F(Reminders, AllowingAt6SchedulesTheThreeRemindersAndTheDailyOneArrivesOnceAt7)
{
    Boot();
    OpenPrompt();
    ASSERT_TRUE(app->Tap(PROMPT + "/Panel/OkButton"));
    app->RunFrames(1);
    EXPECT_FALSE(app->Find(PROMPT)) << "the prompt waits for the permission";
    ASSERT_TRUE(app->IsActive(DIALOG));
    EXPECT_NE(Status(), "Enabled") << "stored before the permission was settled";

    ASSERT_TRUE(app->Tap(ALLOW));
    app->RunFor(0.2);
    EXPECT_EQ(Status(), "Enabled");
    EXPECT_EQ(
        Fires(), (std::vector<std::string>{"1 2026-03-02T07:00:00", "2 2026-03-04T07:00:00", "5 2026-03-07T07:00:00"}));
    // The names are copied into a local so that both iterators passed to count belong to the same
    // vector.
    const auto names = analytics.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "notif_accept"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "remind1_yes"), 1);

    // Switching on again updates the same three.
    RemindStarter().SetRemindNotification(true);
    EXPECT_EQ(Fires().size(), 3u);
    EXPECT_FALSE(app->IsActive(DIALOG)) << "asked again although granted";

    // One second short of an hour must not reach 07:00, and the two seconds after it cross that
    // time. Checking on both sides shows that the reminder comes neither early nor late.
    app->RunFor(60 * 60 - 1);
    EXPECT_EQ(Count(ReadFile(app->DataDir() / NotificationsKit::LOG_FILE), "\"event\":\"Delivered\""), 0);
    app->RunFor(2);
    auto* toast = GameObject::FindObjectOfType<NotificationToast>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->title->GetText(), "Time for today's session");
    // Two more minutes would reveal a reminder delivered again after its time has passed.
    app->RunFor(120);
    EXPECT_EQ(Count(ReadFile(app->DataDir() / NotificationsKit::LOG_FILE), "\"event\":\"Delivered\""), 1);
    // Delivery moves the daily reminder to the next day instead of removing it.
    EXPECT_EQ(Fires()[0], "1 2026-03-03T07:00:00");

    RemindStarter().SetRemindNotification(false);
    EXPECT_TRUE(Fires().empty());
    EXPECT_EQ(Status(), "Disabled");
}

TEST_F(Reminders, RefusingLeavesDisabledAndNothingScheduledYetThePickerStillOpens)
{
    Boot();
    OpenPrompt();
    ASSERT_TRUE(app->Tap(PROMPT + "/Panel/OkButton"));
    app->RunFrames(1);
    ASSERT_TRUE(app->Tap(DENY));
    app->RunFor(0.15); // the request is looked at every 100 ms
    EXPECT_EQ(Status(), "Disabled");
    EXPECT_TRUE(Fires().empty());
    // The picker opens a little after the permission is settled, and a refusal does not hold it
    // back.
    app->RunFor(0.3);
    EXPECT_TRUE(Picker());
}

TEST_F(Reminders, EachPromptShowsItsOwnTitleAndMessage)
{
    // Both prompts are one shared popup; only their texts tell them apart.
    Boot();
    struct Case {
        const char* popup;
        const char* title;
        const char* message;
    };
    for (const Case& c : {Case{"PopupRemindFirst", "SETTING_REMINDER_LABEL", "REMIND_FIRST"},
             Case{"PopupRemindSubsequent", "REMIND_SUBSEQUENT_HEADER", "REMIND_SUBSEQUENT_MESSAGE"}}) {
        SCOPED_TRACE(c.popup);
        ASSERT_TRUE(PopupManager::Show(c.popup, PopupManager::POPUP_FOLDER));
        app->RunFor(0.2);
        const std::string panel = std::string("PopupCanvas/") + c.popup + "/Panel";
        // The expected texts come from the same lookup as the popup's, so the test holds in
        // whichever language is active.
        EXPECT_EQ(app->TextOf(panel + "/Title"), LocalizeManager::GetText(c.title));
        EXPECT_EQ(app->TextOf(panel + "/Message"), LocalizeManager::GetText(c.message));
        PopupManager::Hide();
        // Waits until the hidden popup has had time to go, so the next one opens on its own.
        app->RunFor(0.5);
    }
}

TEST_F(Reminders, TheBackKeyRefusesWithoutReachingTheGame)
{
    Boot();
    OpenPrompt();
    ASSERT_TRUE(app->Tap(PROMPT + "/Panel/OkButton"));
    app->RunFrames(1);
    ASSERT_TRUE(app->IsActive(DIALOG));
    int gamePresses = 0;
    // This handler is registered while the dialog is already open, so the newest listener for the
    // back key is the game's. The dialog must still take the first press, and the second must
    // reach the game once the dialog is gone.
    SwipeController::OnSwipe(*ScreenManager::Instance(), [&] { ++gamePresses; });
    app->Back();
    app->RunFor(0.2);
    EXPECT_FALSE(app->Find(DIALOG));
    EXPECT_EQ(Status(), "Disabled");
    EXPECT_EQ(gamePresses, 0);
    app->Back();
    app->RunFrames(2);
    EXPECT_EQ(gamePresses, 1) << "the game's back key stays taken";
}

TEST_F(Reminders, ThePermissionDialogOutlivesASceneLoadAndTakesTapsAboveThePopups)
{
    Boot();
    // Asked for directly, without a prompt, so that the only popup in the later count is the one
    // this test opens.
    NotificationsKit::RequestPermission();
    SceneManager::LoadScene("MainScene");
    app->RunFor(0.5);
    ASSERT_TRUE(app->IsActive(DIALOG));
    // The popup opens after the dialog and would cover it if order of appearance decided. The
    // higher sorting order has to keep the dialog on top.
    ASSERT_TRUE(PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER));
    app->RunFor(0.2);
    EXPECT_GT(app->Find(DIALOG)->GetComponent<Canvas>()->SortingOrder(), PopupManager::SORTING_ORDER);
    ASSERT_TRUE(app->Tap(ALLOW));
    EXPECT_EQ(NotificationsKit::GetPermission(), NotificationPermission::Allowed);
    // The popup is still open, so the tap on Allow was not also taken by what lies beneath.
    EXPECT_EQ(PopupManager::Instance()->Actives().size(), 1u);
}

// The language variable is set before the start, and the test removes it itself because TearDown
// clears only the clock and the permission answer.
TEST_F(Reminders, ThePermissionDialogSpeaksTheDesktopsLanguage)
{
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    Boot();
    NotificationsKit::RequestPermission();
    app->RunFrames(1);
    EXPECT_EQ(app->TextOf(DIALOG + "/Card/Title"), "允许 Brimvale 向你发送通知吗？");
    EXPECT_EQ(app->TextOf(ALLOW + "/Label"), "允许");
    EXPECT_EQ(app->TextOf(DENY + "/Label"), "不允许");
    ::unsetenv("LC_ALL");
}

TEST_F(Reminders, APlayerWhoStartsAGameBeforeThePickerOpensIsNotCoveredByIt)
{
    ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
    Boot();
    // The play button tapped below belongs to the home screen, so the test has to wait for that
    // screen and not just for the first one.
    ASSERT_TRUE(app->RunUntil(
        [] { return ScreenManager::Instance()->CurrentScreen()->Name() == std::string("ScreenHomeView"); }, 180));
    OpenPrompt();
    ASSERT_TRUE(app->Tap(PROMPT + "/Panel/OkButton"));
    // Play is tapped without a wait after OK, so the screen changes before the picker's delay has
    // run out. The picker must then stay away, while the permission is still settled and stored.
    ASSERT_TRUE(app->Tap("ScreenCanvas/ScreenHomeView/SafeArea/PlayButton"));
    app->RunFor(1);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreen()->Name(), "ScreenMainView");
    EXPECT_FALSE(Picker());
    EXPECT_EQ(Status(), "Enabled");
}

TEST_F(Reminders, RemindMeOpensThePickerAtTheStoredTimeAndOkStoresAndReschedules)
{
    ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
    Boot();
    OpenPrompt();
    ASSERT_TRUE(app->Tap(PROMPT + "/Panel/OkButton"));
    app->RunFor(0.1); // the answer, and half the wait
    EXPECT_FALSE(Picker());
    app->RunFor(0.2);
    ASSERT_TRUE(Picker());
    app->RunFor(0.3);
    // On a fresh data folder the picker starts at 07:00.
    EXPECT_EQ(Picker()->Hour(), 7);
    EXPECT_EQ(Picker()->Minute(), 0);
    EXPECT_EQ(app->TextOf(PICKER + "/Panel/Meridiem"), "AM");

    Turn(PICKER + "/Panel/HourWheel", 21);
    Turn(PICKER + "/Panel/MinuteWheel", 30);
    EXPECT_EQ(app->TextOf(PICKER + "/Panel/Meridiem"), "PM");
    // Hour labels are in twelve-hour form, so item 21 reads "09", while the value stored after OK
    // is the 24-hour "21".
    EXPECT_EQ(app->TextOf(PICKER + "/Panel/HourWheel/Content/H21"), "09");
    // Drops the events of the start and the prompt, leaving only what OK on the picker sends.
    analytics.Clear();
    ASSERT_TRUE(app->Tap(PICKER + "/Panel/OkButton"));
    app->RunFor(0.1);
    EXPECT_FALSE(Picker());
    EXPECT_EQ(TableSetting::Read(TableSetting::REMIND_HOUR, "").Value, "21");
    EXPECT_EQ(TableSetting::Read(TableSetting::REMIND_MINUTE, "").Value, "30");
    // The clock is still just after 06:00, so 21:30 lies ahead and the daily reminder stays on the
    // same day.
    EXPECT_EQ(
        Fires(), (std::vector<std::string>{"1 2026-03-02T21:30:00", "2 2026-03-04T21:30:00", "5 2026-03-07T21:30:00"}));
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"finish_setTime"}));
}

TEST_F(Reminders, AStoredTimeOutOfRangeOpensThePickerAtTheNearestTime)
{
    ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
    Boot();
    TableSetting::Update(TableSetting::REMIND_HOUR, "31");
    TableSetting::Update(TableSetting::REMIND_MINUTE, "-4");
    OpenPrompt();
    ASSERT_TRUE(app->Tap(PROMPT + "/Panel/OkButton"));
    app->RunFor(1);
    ASSERT_TRUE(Picker());
    // Each part is limited on its own: 31 becomes 23 and -4 becomes 0. Wrapping round the day
    // would have given hour 7 instead.
    EXPECT_EQ(Picker()->Hour(), 23);
    EXPECT_EQ(Picker()->Minute(), 0);
    EXPECT_EQ(app->TextOf(PICKER + "/Panel/Meridiem"), "PM");
}

TEST_F(Reminders, NoSendsOnlyItsEventAndLeavesTheStatus)
{
    Boot();
    OpenPrompt();
    analytics.Clear();
    ASSERT_TRUE(app->Tap(PROMPT + "/Panel/NoButton"));
    app->RunFor(0.5);
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"remind1_no"}));
    EXPECT_FALSE(app->Find(PROMPT));
    EXPECT_FALSE(app->Find(DIALOG));
    // The status keeps its starting value. Saying no to the prompt is not stored as "Disabled",
    // which is what a refused permission gives.
    EXPECT_EQ(Status(), "NotInitialize");
}

TEST_F(Reminders, EachPushMessageGivesOneLogLineAlsoAfterSwitchingOnTwice)
{
    ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
    Boot();
    LogCapture log;
    RemindStarter().SetRemindNotification(true);
    app->RunFor(0.2);
    // A second switching on must not add a second listener, which would double the message lines,
    // nor log the token again.
    RemindStarter().SetRemindNotification(true);
    // Moved in whole, so the kit never reads half a file.
    auto drop = [&](const std::string& name, const std::string& json) {
        // The file is staged outside the inbox and renamed into it, so it appears there complete.
        const auto staged = app->DataDir() / (name + ".staged");
        std::ofstream(staged) << json;
        std::filesystem::rename(staged, PushMessagingKit::InboxPath() / name);
    };
    drop("m1.json", R"({"from": "cloud", "notification": {"body": "Hi"}})");
    drop("m2.json", R"({"from": "cloud"})");
    // Waits for the inbox scan, so the counts below are taken after both messages were handled.
    // Only m1 has a body, hence two lines for receipt and one for text.
    PushMessagingKit::WaitForScan();
    EXPECT_EQ(log.Count("Received a new message from: cloud"), 2);
    EXPECT_EQ(log.Count("Message: Hi"), 1);
    EXPECT_EQ(log.Count("Received a registration token."), 1);
}

TEST_F(Reminders, RemindClickIsSentOnlyForAStartFromANotification)
{
    for (bool fromNotification : {false, true}) {
        // The recorder exists before Boot because the event is sent during the start.
        AnalyticsRecorder recorder;
        AppOptions options;
        if (fromNotification) {
            options.fromNotification = 1;
        }
        Boot(options);
        const auto names = recorder.Names();
        EXPECT_EQ(std::count(names.begin(), names.end(), "remind_click"), fromNotification ? 1 : 0);
        // Ends this program before the next round constructs another, and while its recorder is
        // still alive.
        app.reset();
    }
}

// Messages that a hostile hand drops into the inbox: one nested far beyond any real
// message, one far larger than any. Each is kept aside under a dated name with one
// line, the good one behind them still arrives, and the next start reads neither again.
TEST_F(Reminders, AHostileInboxMessageIsKeptAsideAndNeverStopsAStart)
{
    TempDir folder;
    std::filesystem::create_directories(folder.Path() / "notifications");
    // With the permission already stored, the push service attaches during the start and no dialog
    // is involved.
    std::ofstream(folder.Path() / "notifications" / "schedule.json") << R"({"permission": "Allowed"})";
    const auto inbox = folder.Path() / "messaging" / "inbox";
    std::filesystem::create_directories(inbox);
    // One hundred thousand arrays nested in each other make a text that is long but still within
    // reach of the size limit, so depth is what is tested here.
    const std::string deep =
        R"({"from": "x", "data": {"k": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    std::ofstream(inbox / "a-deep.json") << deep;
    // The filler alone is as long as the limit, so the JSON around it takes the file over.
    const std::string filler(JsonText::MAX_FILE_BYTES, 'A');
    std::ofstream(inbox / "b-huge.json") << R"({"from": "x", "notification": {"body": ")" << filler << "\"}}";
    std::ofstream(inbox / "c-good.json") << R"({"from": "cloud"})";

    // The second round starts on the same folder, so it sees what the first one left behind.
    for (int start = 0; start < 2; ++start) {
        LogCapture log;
        app = std::make_unique<HeadlessApp>(HeadlessApp::Folder{folder.Path()});
        ASSERT_TRUE(app->RunToFirstScreen());
        app->RunFor(0.6); // the push start waits half a second
        if (start == 0) {
            PushMessagingKit::WaitForScan();
            EXPECT_EQ(log.Count("Received a new message from: cloud"), 1);
            EXPECT_EQ(log.Count("The push message a-deep.json is not read"), 1);
            EXPECT_EQ(log.Count("The push message b-huge.json is not read"), 1);
        } else {
            PushMessagingKit::WaitForScan();
            EXPECT_EQ(log.Count("The push message"), 0) << "what was kept aside is not read again";
        }
        // The program is closed before the next start and, after the last round, before the folder
        // is inspected.
        app.reset();
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(inbox)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, so the names are sorted before they are checked
    // by index.
    std::sort(names.begin(), names.end());
    // Two files remain of three, since the good message leaves the inbox once it is read.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with("a-deep.json.damaged-20")) << names[0];
    EXPECT_TRUE(names[1].starts_with("b-huge.json.damaged-20")) << names[1];
    // The first message alone has 200,000 brackets, so a log below 65,536 bytes cannot contain it.
    EXPECT_LT(std::filesystem::file_size(folder.Path() / "brimvale.log"), 64u * 1024) << "no message is logged whole";
    EXPECT_EQ(ReadFile(folder.Path() / PushMessagingKit::LOG_FILE).find("AAAAAAAA"), std::string::npos);
}

TEST_F(Reminders, AnOutOfRangeScheduleIsKeptAsideAndTheStartFinishes)
{
    TempDir folder;
    const auto schedule = folder.Path() / "notifications" / "schedule.json";
    std::filesystem::create_directories(schedule.parent_path());
    std::ofstream(schedule) << R"({"permission": "Allowed", "channels": [{"id": "default"}], "notifications": [
        {"id": 1, "channel": "default", "title": "t", "text": "b", "fireTime": "2026-03-01T07:00:00",
         "repeatSeconds": 20211507185753197}]})";
    LogCapture log;
    app = std::make_unique<HeadlessApp>(HeadlessApp::Folder{folder.Path()});
    ASSERT_TRUE(app->RunToFirstScreen());
    // The log names the exact field that was out of range, and the whole schedule is then dropped,
    // not just that entry.
    EXPECT_EQ(log.Count("notifications[0].repeatSeconds"), 1);
    EXPECT_TRUE(NotificationsKit::Scheduled().empty());
    // Closing the program first means that anything written on the way out would show up in the
    // listing.
    app.reset();
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(schedule.parent_path())) {
        kept.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(kept.size(), 1u) << "the next start writes no schedule of its own before a change";
    EXPECT_TRUE(kept[0].starts_with("schedule.json.damaged-")) << kept[0];
}
