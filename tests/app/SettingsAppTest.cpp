/*
 * Works the settings popup inside the headless program by taps, drags and the back key, then
 * checks what it shows, stores, reports and plays. One fixture boots the program from a seed of
 * table rows and device prefs and opens the popup over the home screen; another goes on into a
 * game session to hear the letters and time the trials. Stored values are read from the database
 * file once its write queue is idle, so a check does not rest on what the program remembers.
 * Panels slide, so tests let the slide's time pass before they look, unless the slide itself is
 * under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <sqlite3.h>

#include "app/InputDriver.h"
#include "data/KeyName.h"
#include "data/SQLiteDefault.h"
#include "data/SettingJobQueue.h"
#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/SoundManager.h"
#include "frame/SwipeController.h"
#include "localisation/LocalizeManager.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/audio/AudioSource.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/core/AppConfig.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/NotificationsKit.h"
#include "platform/device/WebView.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "settings/PopupSettings.h"
#include "tests/app/GamePlayer.h"
#include "tests/support/EnglishLeftovers.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LineBreaks.h"
#include "tests/support/ads/KitRecords.h"

namespace {

const std::string POPUP = "PopupCanvas/PopupSettingView";
const std::string CARD = POPUP + "/Panel";
const std::string BODY = CARD + "/Viewport/MainBody";
const std::string PANE = CARD + "/Viewport/MainPane";
const std::string GAME = PANE + "/GamePanel";
const std::string NOTIFICATION = PANE + "/NotificationPanel";
const std::string RULES = PANE + "/RulePanel";
const std::string LANGUAGE = BODY + "/Language";
const std::string PRIVACY = BODY + "/PrivacyRow/PrivacyButton";
const std::string CONSENT_FORM = "AdsKitCanvas/ConsentForm";

// Long enough for a slide to finish. The tests that interrupt one run for 0.1 instead, which
// leaves it under way.
constexpr double SLIDE = 0.4;

// Every row of the settings table as the database file holds it, caches aside.
std::map<std::string, std::string> StoredRows()
{
    // Setting writes pass through a queue; reading before it has drained could miss the latest
    // ones.
    SettingJobQueue::WaitIdle();
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(SQLiteDefault::mainDb().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << SQLiteDefault::mainDb();
        // SQLite can hand back a connection even when opening fails, so it is closed here too;
        // closing a null one does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT Name, Value FROM SettingTable", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(statement, column);
            // A NULL column comes back as a null pointer, from which a std::string must not be
            // built; it reads as empty text.
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        rows[text(0)] = text(1);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A name without a row gives an empty string, because the lookup in the temporary map adds an
// empty entry.
std::string Stored(const std::string& name) { return StoredRows()[name]; }

int Count(const AnalyticsRecorder& recorder, const std::string& name)
{
    auto names = recorder.Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Reference units that move a slider by `steps` of its value.
float StepsToUnits(HeadlessApp& app, const std::string& slider, float steps)
{
    auto* s = app.Find(slider)->GetComponent<Slider>();
    const float width = app.Find(slider)->Transform()->Size().x;
    // For example, 3 steps on a slider 300 units wide with a range of 50 are 3 * 300 / 50 = 18
    // units. Negative steps give a negative distance, a drag to the left.
    return steps * width / (s->MaxValue() - s->MinValue());
}

std::string Handle(const std::string& slider) { return slider + "/Handle Slide Area/Handle"; }

// A finger that first leaves the press point across the slider, far enough for a drag
// to begin, then slides along it a little each frame, as a careful player drags.
void SlowDrag(HeadlessApp& app, const std::string& slider, float units)
{
    GameObject* handle = app.Find(Handle(slider));
    // A fatal assertion leaves only this helper; the calling test goes on, and fails at its own
    // checks as well.
    ASSERT_NE(handle, nullptr);
    const Vector2 from = InputDriver::CentreOf(*handle);
    const float scale = InputDriver::ScaleOf(*handle);
    // The move that starts the drag is purely vertical, so it passes the threshold without
    // shifting the slider's value.
    const Vector2 start = from + Vector2{0, EventSystem::DRAG_THRESHOLD * 2};
    InputDriver::PointerDown(from);
    app.RunFrames(1);
    InputDriver::PointerMove(start);
    app.RunFrames(1);
    constexpr int STEPS = 30;
    for (int i = 1; i <= STEPS; ++i) {
        // Each position is worked out from the start point instead of being added to the last one,
        // so rounding does not pile up. The scale turns reference units into window distance.
        InputDriver::PointerMove(start + Vector2{units * scale * static_cast<float>(i) / STEPS, 0});
        app.RunFrames(1);
    }
    // The release is where the last move ended, so letting go adds no further change of value.
    InputDriver::PointerUp(start + Vector2{units * scale, 0});
    app.RunFrames(1);
}

// The last line of a device kit's log with that call.
nlohmann::json LastCall(const std::vector<nlohmann::json>& log, const std::string& call)
{
    // Searched from the end, because a log shared by several rounds also holds the calls of the
    // earlier ones.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if ((*it)["call"] == call) {
            return *it;
        }
    }
    // With no such call the result is a null value, and a field looked up in it compares unequal
    // to any expected address.
    return {};
}

// Where the screenshots of the panels go, when asked for.
std::filesystem::path ShotDir()
{
    const char* dir = std::getenv("BRIMVALE_SETTINGS_SHOTS");
    // An empty path means that no screenshots are wanted; callers test for it before each one.
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// Runs until the home screen shows, with no popup over it.
bool RunToHome(HeadlessApp& app)
{
    const bool home = app.RunUntil(
        [] {
            // The predicate already runs during the start, when the manager or its current screen
            // may not exist yet.
            auto* screen = ScreenManager::Instance() ? ScreenManager::Instance()->CurrentScreen() : nullptr;
            return screen && screen->Name() == "ScreenHomeView";
        },
        600);
    app.RunFor(0.3);
    // The popup manager is asked only if the home screen came up; otherwise the result is false
    // without touching it.
    return home && PopupManager::Instance()->Actives().empty();
}

class SettingsPopup : public testing::Test {
protected:
    // The program at its home screen, the first-run questions answered; `settings` are
    // more rows of the settings table, `prefs` entries of the device prefs.
    void Boot(const std::string& settings = "", const std::string& prefs = "")
    {
        // The rows in `settings` are JSON objects without enclosing brackets, several of them
        // parted by commas. They follow the show_help row, so the joining comma is added only when
        // there are some: one nlevel row makes a table of two. `prefs` goes as it is between the
        // braces of the device prefs.
        const std::string seed = R"({"prefs": {)" + prefs +
            R"(}, "store": {"SettingTable": [{"Name": "show_help", "Value": "True"})" +
            (settings.empty() ? "" : ", " + settings) + "]}}";
        app = std::make_unique<HeadlessApp>(seed, AppOptions{});
        ASSERT_TRUE(app->RunToFirstScreen());
        ASSERT_TRUE(RunToHome(*app));
    }

    void Open()
    {
        // The callback counts how often the popup reports that it was left, so a test can tell a
        // closed popup from a closed panel.
        PopupManager::ShowSetting([this] { ++backEvents; });
        app->RunFor(SLIDE);
        ASSERT_TRUE(app->IsActive(POPUP));
    }

    PopupSettings* Popup() const
    {
        auto* popup = app->Find(POPUP);
        // Null once the popup is gone, so a test that expects it closed looks for the object
        // instead.
        return popup ? popup->GetComponent<PopupSettings>() : nullptr;
    }

    void OpenPanel(const std::string& button)
    {
        ASSERT_TRUE(app->Tap(BODY + "/" + button));
        app->RunFor(SLIDE);
    }

    std::unique_ptr<HeadlessApp> app;
    int backEvents = 0;
};

TEST_F(SettingsPopup, EveryPanelOpensAndClosesInEachLanguageAndStoresNothing)
{
    Boot();
    const auto before = StoredRows();
    // Created after the start, so that only events from here on are recorded; the test ends by
    // requiring that there are none.
    AnalyticsRecorder recorder;
    const std::vector<std::pair<EnumLanguageSetting, std::string>> languages = {{EnumLanguageSetting::English, "en"},
        {EnumLanguageSetting::Japanese, "ja"}, {EnumLanguageSetting::Chinese, "zh"}};
    const std::vector<std::pair<std::string, std::string>> panels = {
        {"GameButton", GAME}, {"NotificationButton", NOTIFICATION}, {"RuleButton", RULES}};
    for (const auto& [language, code] : languages) {
        SCOPED_TRACE(code);
        // Chosen before the popup opens, so that no choice of the popup is stored.
        LocalizeManager::ChangeSetting(language);
        Open();
        // The exit button belongs to the open panels: it is absent on the main body, where the
        // back button itself closes the popup.
        EXPECT_FALSE(app->IsActive(CARD + "/ExitButton"));
        if (!ShotDir().empty()) {
            app->Screenshot(ShotDir() / ("settings-main-" + code + ".png"));
        }
        for (const auto& [button, panel] : panels) {
            SCOPED_TRACE(button);
            OpenPanel(button);
            EXPECT_TRUE(app->IsActive(panel));
            EXPECT_TRUE(app->IsActive(CARD + "/ExitButton"));
            // The pane and the body take turns in view. The one shown rests at x 0, checked to
            // within half a unit because it gets there by a slide.
            EXPECT_NEAR(app->Find(PANE)->Transform()->LocalPosition().x, 0, 0.5);
            if (!ShotDir().empty()) {
                app->Screenshot(ShotDir() / ("settings-" + button + "-" + code + ".png"));
            }
            ASSERT_TRUE(app->Tap(CARD + "/BackButton"));
            app->RunFor(SLIDE);
            EXPECT_FALSE(app->IsActive(panel));
            EXPECT_FALSE(app->IsActive(CARD + "/ExitButton"));
            EXPECT_NEAR(app->Find(BODY)->Transform()->LocalPosition().x, 0, 0.5);
        }
        ASSERT_TRUE(app->Tap(CARD + "/BackButton"));
        app->RunFrames(2);
        EXPECT_FALSE(app->Find(POPUP));
    }
    // One for each language. The nine taps that only closed a panel must not have called back.
    EXPECT_EQ(backEvents, 3);
    EXPECT_EQ(StoredRows(), before);
    EXPECT_TRUE(recorder.Names().empty());
}

// The right edge of an object on the window, in pixels.
float RightEdge(HeadlessApp& app, const std::string& path) { return app.Find(path)->Transform()->ScreenCorners()[2].x; }

// What a panel shows, in each language: the reminder's name once, the stepper inside
// the column of the other controls and the figures on one right edge.
TEST_F(SettingsPopup, ThePanelsShowEachTextOnceAndKeepTheirControlsInOneColumn)
{
    Boot();
    for (auto language : {EnumLanguageSetting::English, EnumLanguageSetting::Japanese, EnumLanguageSetting::Chinese}) {
        SCOPED_TRACE(static_cast<int>(language));
        LocalizeManager::ChangeSetting(language);
        Open();
        OpenPanel("NotificationButton");
        const std::string reminder = LocalizeManager::GetText(EnumLocalizeName::SETTING_REMINDER_LABEL);
        int shown = 0;
        for (Text* text : app->Find(NOTIFICATION)->GetComponentsInChildren<Text>()) {
            // Counts every text that equals the reminder's label, so a heading that repeats the
            // row's name would make it 2.
            shown += text->GetText() == reminder ? 1 : 0;
        }
        EXPECT_EQ(shown, 1);
        ASSERT_TRUE(app->Tap(CARD + "/BackButton"));
        app->RunFor(SLIDE);

        OpenPanel("GameButton");
        const float column = RightEdge(*app, GAME + "/Correction");
        // The plus button is the stepper's right end, and the correction switch sets the edge of
        // the column; half a pixel allows for rounding in the layout.
        EXPECT_NEAR(RightEdge(*app, GAME + "/NLevelPlus"), column, 0.5f);
        const float figures = RightEdge(*app, GAME + "/DurationValue");
        for (const char* value : {"/IntervalValue", "/SfxValue"}) {
            EXPECT_NEAR(RightEdge(*app, GAME + value), figures, 0.5f) << value;
        }
        // Leaves the whole popup from within the panel, so the next language starts with a newly
        // opened one.
        ASSERT_TRUE(app->Tap(CARD + "/ExitButton"));
        app->RunFor(SLIDE);
    }
}

// The rules page's long texts, in the two languages written without spaces.
TEST_F(SettingsPopup, TheRulesBreakNoLineAtAClosingOrOpeningMark)
{
    Boot();
    for (auto language : {EnumLanguageSetting::Japanese, EnumLanguageSetting::Chinese}) {
        SCOPED_TRACE(static_cast<int>(language));
        LocalizeManager::ChangeSetting(language);
        Open();
        OpenPanel("RuleButton");
        // Comparing with an empty list, instead of testing for emptiness, prints the offending
        // breaks when the check fails.
        EXPECT_EQ(BadLineBreaks(*app->Find(RULES)), std::vector<std::string>{});
        ASSERT_TRUE(app->Tap(CARD + "/ExitButton"));
        app->RunFor(SLIDE);
    }
}

TEST_F(SettingsPopup, APanelTappedWhileTheBodySlidesBackStaysShown)
{
    Boot();
    Open();
    // Another panel, and the same panel again, each tapped halfway through the slide back.
    for (const auto& [first, second, shown, hidden] :
        std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
            {"GameButton", "RuleButton", RULES, GAME}, {"RuleButton", "RuleButton", RULES, GAME}}) {
        SCOPED_TRACE(first + " then " + second);
        OpenPanel(first);
        ASSERT_TRUE(app->Tap(CARD + "/BackButton"));
        // A quarter of the time allowed for a slide, so the next tap lands while the body is still
        // moving.
        app->RunFor(0.1);
        ASSERT_TRUE(app->Tap(BODY + "/" + second));
        // Runs well past the end of both slides. If the end of the interrupted one still hid its
        // panel, that would have happened by now.
        app->RunFor(1);
        EXPECT_TRUE(app->IsActive(shown));
        EXPECT_FALSE(app->IsActive(hidden));
        EXPECT_TRUE(Popup()->IsPanelOpen());
        EXPECT_TRUE(app->IsActive(CARD + "/ExitButton"));
        EXPECT_NEAR(app->Find(PANE)->Transform()->LocalPosition().x, 0, 0.5);
        ASSERT_TRUE(app->Tap(CARD + "/BackButton"));
        app->RunFor(SLIDE);
        EXPECT_FALSE(app->IsActive(shown));
    }
}

TEST_F(SettingsPopup, BackClosesThePanelThenThePopupAndGivesTheKeyBackToTheScreen)
{
    Boot();
    int screenBacks = 0;
    // Registered before the popup opens, so the popup's own handler comes later and has to take
    // the key first.
    SwipeController::OnSwipe(*ScreenManager::Instance(), [&] { ++screenBacks; });
    Open();
    OpenPanel("GameButton");

    app->Back();
    app->RunFor(0.1);
    // The panel counts as closed as soon as back is pressed, although the body is still moving;
    // that is why the second press goes to the popup.
    EXPECT_FALSE(Popup()->IsPanelOpen());
    EXPECT_TRUE(app->IsActive(POPUP));
    // Pressed again while the body is still sliding back: the popup closes.
    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(app->Find(POPUP));
    EXPECT_EQ(backEvents, 1);
    EXPECT_EQ(screenBacks, 0);

    app->Back();
    // Only the third press gets through to the screen, which shows that the popup gave up its
    // handler on closing.
    EXPECT_EQ(screenBacks, 1);
    EXPECT_EQ(backEvents, 1);
}

TEST_F(SettingsPopup, OpenedFromHomeANewNShowsOnTheHomeStepperOnceLeft)
{
    const std::string area = "ScreenCanvas/ScreenHomeView/SafeArea";
    Boot(R"({"Name": "nlevel", "Value": "3"})");
    EXPECT_EQ(app->TextOf(area + "/Level/Value"), "3");
    // Opened with the home screen's own button and not the fixture's helper, since the home
    // screen's reaction to the popup closing is what is tested here.
    ASSERT_TRUE(app->Tap(area + "/SettingButton"));
    app->RunFor(SLIDE);
    OpenPanel("GameButton");
    ASSERT_TRUE(app->Tap(GAME + "/NLevelPlus"));
    ASSERT_TRUE(app->Tap(CARD + "/ExitButton"));
    app->RunFrames(3);
    EXPECT_FALSE(app->Find(POPUP));
    EXPECT_EQ(app->TextOf(area + "/Level/Value"), "4");
}

TEST_F(SettingsPopup, ExitFromAPanelClosesAtOnce)
{
    Boot();
    Open();
    OpenPanel("RuleButton");
    ASSERT_TRUE(app->Tap(CARD + "/ExitButton"));
    // A single frame, with no slide allowed for: unlike the back button, exit does not return to
    // the body first.
    app->RunFrames(1);
    EXPECT_FALSE(app->Find(POPUP));
    EXPECT_EQ(backEvents, 1);
    EXPECT_TRUE(PopupManager::Instance()->Actives().empty());
}

TEST_F(SettingsPopup, DraggingTheDurationStoresEachStepInOrderAndSendsItsEvents)
{
    Boot();
    Open();
    OpenPanel("GameButton");
    EXPECT_EQ(app->TextOf(GAME + "/DurationValue"), "30");
    AnalyticsRecorder recorder;
    const std::string slider = GAME + "/DurationSlider";
    // From 30 the drag passes 31, 32 and 33. Its 30 small moves are about a tenth of a step each,
    // so no value is jumped over.
    SlowDrag(*app, slider, StepsToUnits(*app, slider, 3));
    EXPECT_EQ(app->TextOf(GAME + "/DurationValue"), "33");
    EXPECT_EQ(Stored(TableSetting::DURATION), "33");
    // One event for each new value, not one for each of the 30 moves.
    EXPECT_EQ(Count(recorder, "settings_adjustDuration"), 3);
    // Letting go plays the swipe at pitch 2.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->sfxAudio->pitch(), 2);
}

TEST_F(SettingsPopup, TheIntervalShowsOneDecimalAndStoresItsShortestText)
{
    Boot(R"({"Name": "interval", "Value": "2"})");
    Open();
    OpenPanel("GameButton");
    const std::string slider = GAME + "/IntervalSlider";
    EXPECT_EQ(app->TextOf(GAME + "/IntervalValue"), "2.0");
    // The slider counts tenths: an interval of 2 stands at 20, and five steps on, at 25, it is
    // 2.5.
    EXPECT_FLOAT_EQ(app->Find(slider)->GetComponent<Slider>()->Value(), 20);
    AnalyticsRecorder recorder;
    ASSERT_TRUE(app->Drag(Handle(slider), StepsToUnits(*app, slider, 5), 0));
    EXPECT_FLOAT_EQ(app->Find(slider)->GetComponent<Slider>()->Value(), 25);
    EXPECT_EQ(app->TextOf(GAME + "/IntervalValue"), "2.5");
    EXPECT_EQ(Stored(TableSetting::INTERVAL), "2.5");
    // The events follow the slider's steps, here the five from 21 to 25, so each tenth is
    // reported.
    EXPECT_EQ(Count(recorder, "settings_adjustSpeed"), 5);
}

TEST_F(SettingsPopup, TheVolumeIsStoredAndHeardAtOnce)
{
    Boot();
    Open();
    OpenPanel("GameButton");
    const std::string slider = GAME + "/SfxSlider";
    EXPECT_EQ(app->TextOf(GAME + "/SfxValue"), "100");
    // 45 steps down from 100 leave 55 percent, which is stored as the fraction 0.55.
    ASSERT_TRUE(app->Drag(Handle(slider), StepsToUnits(*app, slider, -45), 0));
    EXPECT_EQ(app->TextOf(GAME + "/SfxValue"), "55");
    EXPECT_EQ(Stored(TableSetting::SFX_VOLUME), "0.55");
    auto* sound = SoundManager::Instance();
    EXPECT_FLOAT_EQ(sound->sfxAudio->volume(), 0.55f);
    // The slider is named for effects, but the music source follows the same volume.
    EXPECT_FLOAT_EQ(sound->bgmAudio->volume(), 0.55f);

    // 80 steps down from 55 would end at -25; the slider stops at its lower end, and the stored
    // text is a plain 0.
    ASSERT_TRUE(app->Drag(Handle(slider), StepsToUnits(*app, slider, -80), 0));
    EXPECT_EQ(app->TextOf(GAME + "/SfxValue"), "0");
    EXPECT_EQ(Stored(TableSetting::SFX_VOLUME), "0");
    EXPECT_FLOAT_EQ(sound->sfxAudio->volume(), 0);
}

// A stored fraction is seldom a whole percent in a float; the label shows one.
TEST_F(SettingsPopup, AStoredVolumeReopensAsItsWholePercent)
{
    for (const char* stored : {"0.15", "0.27", "0.3", "0.53", "0.54", "0.59", "0.6"}) {
        SCOPED_TRACE(stored);
        Boot(std::string(R"({"Name": "sfx_volume", "Value": ")") + stored + R"("})");
        Open();
        OpenPanel("GameButton");
        // Rounded, not cut: 0.59 as a float times 100 falls just below 59, and cutting it would
        // give 58.
        EXPECT_EQ(app->TextOf(GAME + "/SfxValue"), std::to_string(std::lround(std::stof(stored) * 100)));
        // The old program must be gone before the next Boot, which would otherwise build the new
        // one first and only then release the old.
        app.reset();
    }
}

TEST_F(SettingsPopup, WithSoundsSwitchedOffTheVolumeIsKeptButNothingSounds)
{
    Boot(R"({"Name": "enable_sfx", "Value": "False"})");
    Open();
    OpenPanel("GameButton");
    const std::string slider = GAME + "/SfxSlider";
    ASSERT_TRUE(app->Drag(Handle(slider), StepsToUnits(*app, slider, -45), 0));
    EXPECT_EQ(Stored(TableSetting::SFX_VOLUME), "0.55");
    // The switch silences both sources without touching the stored volume, so the 0.55 is still
    // there when sounds are allowed again.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->sfxAudio->volume(), 0);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->bgmAudio->volume(), 0);
}

// One tap on the stepper: the stored N, the button to tap, the label before the tap and the label
// after it. The last must also be the stored text.
struct StepperCase {
    const char* stored;
    const char* button;
    const char* shown;
    const char* after;
};

class SettingsStepper : public SettingsPopup, public testing::WithParamInterface<StepperCase> {};

TEST_P(SettingsStepper, KeepsNWithinOneToEight)
{
    const StepperCase& c = GetParam();
    Boot(std::string(R"({"Name": "nlevel", "Value": ")") + c.stored + R"("})");
    Open();
    OpenPanel("GameButton");
    EXPECT_EQ(app->TextOf(GAME + "/NLevelValue"), c.shown);
    ASSERT_TRUE(app->Tap(GAME + "/" + c.button));
    EXPECT_EQ(app->TextOf(GAME + "/NLevelValue"), c.after);
    // At a bound the stored row keeps its value: a tap on plus at 8 leaves 8 in the table.
    EXPECT_EQ(Stored(TableSetting::NLEVEL), c.after);
}

INSTANTIATE_TEST_SUITE_P(Bounds, SettingsStepper,
    testing::Values(StepperCase{"8", "NLevelPlus", "8", "8"}, StepperCase{"1", "NLevelMinus", "1", "1"},
        StepperCase{"9", "NLevelMinus", "9", "8"}, StepperCase{"4", "NLevelPlus", "4", "5"}),
    [](const testing::TestParamInfo<StepperCase>& info) {
        // Builds names such as N8NLevelPlus; GoogleTest takes only letters, digits and underscores
        // here, and the names must differ.
        return std::string("N") + info.param.stored + info.param.button;
    });

TEST_F(SettingsPopup, TheCorrectionSwitchStoresOnlyAChangeOfChoice)
{
    Boot(R"({"Name": "enable_correction", "Value": "True"})");
    Open();
    OpenPanel("GameButton");
    const std::string group = GAME + "/Correction";
    EXPECT_FALSE(app->IsActive(group + "/On")) << "the selector stands over ON";
    ASSERT_TRUE(app->Tap(group + "/Off"));
    EXPECT_EQ(Stored(TableSetting::ENABLE_CORRECTION), "False");
    // Gives the selector time to move across, so that the next tap finds it over OFF.
    app->RunFor(0.3);
    // The selector now stands over OFF; a tap on it changes nothing.
    TableSetting::Update(TableSetting::ENABLE_CORRECTION, "True");
    ASSERT_TRUE(app->Tap(group + "/Selector"));
    // The row was set to True directly, while the switch still stands at OFF. Had the tap on the
    // selector stored the switch's choice again, this would read False.
    EXPECT_EQ(Stored(TableSetting::ENABLE_CORRECTION), "True");
    ASSERT_TRUE(app->Tap(group + "/On"));
    EXPECT_EQ(Stored(TableSetting::ENABLE_CORRECTION), "True");
}

TEST_F(SettingsPopup, TheMarkFollowsTheInterfaceLanguageOnAFreshInstall)
{
    // A fresh install with a Chinese interface speaks the English letters.
    Boot("", R"("LocalizeSetting": 3)");
    // The letters' language and the interface's are separate: this row says English, while the
    // check mark and the title below follow the Chinese interface.
    EXPECT_EQ(Stored(TableSetting::LANGUAGE), "En");
    Open();
    EXPECT_TRUE(app->IsActive(LANGUAGE + "/ChineseButton/Check"));
    EXPECT_FALSE(app->IsActive(LANGUAGE + "/EnglishButton/Check"));
    EXPECT_FALSE(app->IsActive(LANGUAGE + "/JapaneseButton/Check"));
    EXPECT_EQ(app->TextOf(CARD + "/Title"), "设置");
}

TEST_F(SettingsPopup, TheNotificationPanelsReminderRowSwitchesRemindersOnAndOff)
{
    ::setenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER", "allow", 1);
    Boot(R"({"Name": "remind_hour", "Value": "7"}, {"Name": "remind_minute", "Value": "5"})");
    Open();
    OpenPanel("NotificationButton");
    const std::string row = NOTIFICATION + "/ReminderRow/";
    // Reads the table anew at each call, so the same helper serves before and after a tap.
    auto status = [] { return TableKeyValue::Read(KeyName::RemindNotificationStatus, "").Value; };
    EXPECT_FALSE(app->IsActive(row + "TimeGroup"));

    ASSERT_TRUE(app->Tap(row + "Switch/On"));
    app->RunFor(0.3);
    EXPECT_EQ(status(), "Enabled");
    EXPECT_EQ(NotificationsKit::Scheduled().size(), 3u);
    // The stored 7 and 5 are each padded to two digits.
    EXPECT_EQ(app->TextOf(row + "TimeGroup/Time"), "07 : 05 AM");

    ASSERT_TRUE(app->Tap(row + "Switch/Off"));
    app->RunFor(0.3);
    EXPECT_EQ(status(), "Disabled");
    // Switching off must also cancel the three scheduled reminders, not just change the stored
    // status.
    EXPECT_TRUE(NotificationsKit::Scheduled().empty());
    ::unsetenv("BRIMVALE_NOTIFICATIONS_PERMISSION_ANSWER");
}

TEST_F(SettingsPopup, TheSupportLinksAndTheVideoOpenTheirConfiguredAddresses)
{
    // Its own address, not the home screen's.
    const std::string variable = AppConfig::EnvironmentName("links.settingsSupportMail");
    ::setenv(variable.c_str(), "settings-help@brimvale.example", 1);
    // The configuration has to be read again for the new variable to count, and once more below
    // after it is removed, so the later addresses are the usual ones.
    AppConfig::Reload();
    Boot();
    std::vector<nlohmann::json> log;
    // The sink writes into a local list by reference, so it is removed at the end, before the list
    // goes out of scope.
    const int sink = DeviceLog::AddSink([&](const nlohmann::json& line) { log.push_back(line); });
    Open();
    ASSERT_TRUE(app->Tap(BODY + "/Support/ContactButton"));
    EXPECT_EQ(LastCall(log, "open_url")["url"], "mailto:settings-help@brimvale.example");
    ::unsetenv(variable.c_str());
    AppConfig::Reload();

    AnalyticsRecorder recorder;
    for (const auto& [language, page, address] : std::vector<std::tuple<EnumLanguageSetting, std::string, std::string>>{
             {EnumLanguageSetting::English, "PageEnglish", AppConfig::GetString("links.tutorialVideoEn")},
             {EnumLanguageSetting::Chinese, "PageEnglish", AppConfig::GetString("links.tutorialVideoEn")},
             {EnumLanguageSetting::Japanese, "PageJapanese", AppConfig::GetString("links.tutorialVideoJa")}}) {
        SCOPED_TRACE(address);
        LocalizeManager::ChangeSetting(language);
        OpenPanel("RuleButton");
        EXPECT_TRUE(app->IsActive(RULES + "/Scroll/Content/" + page));
        // One check for both outcomes: the English page is active exactly when it is the expected
        // one, so two pages are never shown together. Chinese shares the English page and video.
        EXPECT_EQ(app->IsActive(RULES + "/Scroll/Content/PageEnglish"), page == "PageEnglish");
        ASSERT_TRUE(app->Tap(RULES + "/VideoButton"));
        EXPECT_TRUE(WebView::IsOpen());
        const auto opened = LastCall(log, "open");
        EXPECT_EQ(opened["url"], address);
        EXPECT_EQ(opened["title"], "NBack Tutorial");
        EXPECT_EQ(opened["clearCookies"], true);
        WebView::Close();
        app->RunFrames(2);
        ASSERT_TRUE(app->Tap(CARD + "/BackButton"));
        app->RunFor(SLIDE);
    }
    // One for each of the three languages, as each round taps the video button once.
    EXPECT_EQ(Count(recorder, "rule_click_watch_video_help"), 3);
    DeviceLog::RemoveSink(sink);
}

class SettingsConsent : public SettingsPopup {
protected:
    void SetUp() override
    {
        // Set before the test boots the program, so the consent flow at the start already sees
        // them.
        setenv("BRIMVALE_ADS_CONSENT_REQUIRED", "1", 1);
        setenv("BRIMVALE_ADS_CONSENT_LATENCY_SECONDS", "0.2", 1);
    }
    void TearDown() override
    {
        // The program is closed here, while the variables still stand; left to the fixture's
        // destructor, it would outlive them.
        app.reset();
        unsetenv("BRIMVALE_ADS_CONSENT_REQUIRED");
        unsetenv("BRIMVALE_ADS_CONSENT_LATENCY_SECONDS");
    }
};

TEST_F(SettingsConsent, ThePrivacyOptionsReopenTheConsentForm)
{
    Boot();
    ASSERT_TRUE(app->RunUntil([this] { return app->Find(CONSENT_FORM) != nullptr; }, 120));
    // Declining first puts the form away, so the one that appears later can only come from the
    // privacy button.
    ASSERT_TRUE(app->Tap(CONSENT_FORM + "/Card/DeclineButton"));
    app->RunFor(0.5);
    ASSERT_FALSE(app->Find(CONSENT_FORM));

    Open();
    // The row is not there at once on opening, so the test waits for it instead of checking after
    // a fixed time.
    ASSERT_TRUE(app->RunUntil([this] { return app->IsActive(PRIVACY); }, 120));
    if (!ShotDir().empty()) {
        app->Screenshot(ShotDir() / "settings-main-privacy-en.png");
    }
    ASSERT_TRUE(app->Tap(PRIVACY));
    ASSERT_TRUE(app->RunUntil([this] { return app->Find(CONSENT_FORM) != nullptr; }, 60));
    ASSERT_TRUE(app->Tap(CONSENT_FORM + "/Card/ConsentButton"));
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
}

TEST_F(SettingsPopup, TheBannerIsRequestedOnOpeningAndHiddenOnClosing)
{
    Boot();
    // The consent flow of the start allows ads first.
    ASSERT_TRUE(app->RunUntil([] { return ConsentInformation::CanRequestAds(); }, 240));
    Open();
    ASSERT_TRUE(app->RunUntil([] { return !KitRecords::Calls("BannerView.Create").empty(); }, 120));
    EXPECT_TRUE(KitRecords::Calls("BannerView.Hide").empty());
    ASSERT_TRUE(app->Tap(CARD + "/BackButton"));
    app->RunFrames(2);
    // No panel is open, so the back button closes the popup itself, and that hides the banner
    // exactly once.
    EXPECT_EQ(KitRecords::Calls("BannerView.Hide").size(), 1u);

    // The next opening shows the same pooled view again.
    Open();
    app->RunFor(1);
    // Still one creation after two openings: the banner is reused instead of being requested anew.
    EXPECT_EQ(KitRecords::Calls("BannerView.Create").size(), 1u);
}

TEST_F(SettingsPopup, ThePrivacyRowStaysHiddenWhereNoOptionsAreRequired)
{
    Boot();
    Open();
    app->RunFor(1);
    EXPECT_FALSE(app->IsActive(PRIVACY));
}

// The choices as a session takes them up: the program with a fixed trial seed.
class SettingsSession : public testing::Test {
protected:
    void SetUp() override
    {
        player = std::make_unique<game::Player>();
        TableSetting::Update(TableSetting::SHOW_HELP, "True");
        // A first-run question that came before the answer above is put away.
        App().RunFor(1);
        // Hides one popup at a time and runs frames in between, so that each is gone before the
        // list is looked at again.
        while (!PopupManager::Instance()->Actives().empty()) {
            PopupManager::Hide();
            App().RunFrames(2);
        }
        ASSERT_TRUE(RunToHome(App()));
        player->Settings(2, 60, "2");
    }

    HeadlessApp& App() { return player->App(); }

    void Open()
    {
        PopupManager::ShowSetting({});
        App().RunFor(SLIDE);
    }

    std::unique_ptr<game::Player> player;
};

// One choice of language: the button, the stored code, the event sent, two labels expected
// afterwards and the prefix of the letter clips' names.
struct LanguageCase {
    const char* button;
    const char* stored;
    const char* event;
    const char* title;
    const char* gameLabel;
    const char* voice;
};

class SettingsLanguage : public SettingsSession, public testing::WithParamInterface<LanguageCase> {};

TEST_P(SettingsLanguage, ChoosingALanguageRelabelsTheTextsAndSetsTheLetterVoice)
{
    const LanguageCase& c = GetParam();
    Open();
    AnalyticsRecorder recorder;
    ASSERT_TRUE(App().Tap(LANGUAGE + "/" + c.button));
    EXPECT_EQ(Stored(TableSetting::LANGUAGE), c.stored);
    // The whole list is compared, so a second event or a repeated one would fail as well.
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{c.event});
    EXPECT_EQ(App().TextOf(CARD + "/Title"), c.title);
    EXPECT_EQ(App().TextOf(BODY + "/GameButton/Label"), c.gameLabel);
    EXPECT_TRUE(App().IsActive(LANGUAGE + "/" + c.button + "/Check"));
    // English was the choice before the tap; its mark has to go, as only one language is marked.
    EXPECT_FALSE(App().IsActive(LANGUAGE + "/EnglishButton/Check"));
    // Everything in sight follows at once: the home screen under the popup too.
    EXPECT_EQ(EnglishLeftovers(*App().Find("ScreenCanvas")), std::vector<std::string>{});
    EXPECT_EQ(EnglishLeftovers(*App().Find("PopupCanvas")), std::vector<std::string>{});

    ASSERT_TRUE(App().Tap(CARD + "/BackButton"));
    App().RunFrames(2);
    player->ShowGame();
    const auto trial = player->NextTrial();
    ASSERT_GE(trial.cell, 0);
    // Finding the prefix at position 0 is a test of how the name starts, and the clip is printed
    // if it fails.
    EXPECT_EQ(trial.clip.rfind(c.voice, 0), 0u) << trial.clip;
}

// Chinese is stored as Cn and yet expects the English letter clips. English itself is no case
// here, since the test requires its mark to be gone.
INSTANTIATE_TEST_SUITE_P(Choices, SettingsLanguage,
    testing::Values(
        LanguageCase{"JapaneseButton", "Jp", "languageChange_Japanese", "設定", "ゲームとサウンド", "LetterJp"},
        LanguageCase{"ChineseButton", "Cn", "languageChange_Chinese", "设置", "游戏与声音", "LetterEn"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.stored); });

TEST_F(SettingsSession, ASessionStartedRightAfterADragPlaysTheNewInterval)
{
    Open();
    ASSERT_TRUE(App().Tap(BODY + "/GameButton"));
    App().RunFor(SLIDE);
    const std::string slider = GAME + "/IntervalSlider";
    // Five steps of a tenth each raise the interval from 2 to 2.5.
    ASSERT_TRUE(App().Drag(Handle(slider), StepsToUnits(App(), slider, 5), 0));
    // No frame between the drag and the start of the session.
    ASSERT_TRUE(App().Tap(CARD + "/ExitButton"));
    player->ShowGame();
    const auto first = player->NextTrial();
    const auto second = player->NextTrial();
    ASSERT_GE(second.cell, 0);
    // Measured between two trials, so the time taken to start the session does not count. With the
    // old interval the gap would be near 2, far outside the tolerance of 0.05.
    EXPECT_NEAR(second.time - first.time, 2.5, 0.05);
}

} // namespace
