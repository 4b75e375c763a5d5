/*
 * Checks popups and loading indicators inside a running headless app. The fixture registers probe
 * components, writes popup templates that use them, then starts the app and runs it to the first
 * screen. Tests call PopupManager or the loading service directly, advance the engine by frames or
 * seconds, and look at objects, texts and probe counters. How much time passes between a call and
 * a check matters: some effects must show at once, while destruction is checked a frame after
 * Hide.
 */
#include <gtest/gtest.h>

#include "frame/ILoadingService.h"
#include "frame/MainLoading.h"
#include "frame/PopupConfirm.h"
#include "frame/PopupConfirmEmpty.h"
#include "frame/PopupManager.h"
#include "frame/ServiceManager.h"
#include "frame/SoundManager.h"
#include "frame/SwipeController.h"
#include "localisation/LocalizeManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/app/FrameProbes.h"
#include "tests/support/HeadlessApp.h"

namespace {

const std::string OK_DIALOG = "PopupCanvas/ConfirmViewOk";
const std::string YES_NO = "PopupCanvas/ConfirmViewYesNo";

class Popups : public testing::Test {
protected:
    void SetUp() override
    {
        // The counters are static and outlive a fixture, so a count from an earlier test in the
        // same process would otherwise carry over.
        probes::Register();
        probes::PauseProbe::shows = 0;
        probes::BackProbe::presses = 0;
        overlay.Write("Prefabs/Popup/PopupPauseView",
            R"({"include": "Common/DialogFrame", "name": "PopupPauseView", "components": [{"type": "PauseProbe"}]})");
        overlay.Write("Prefabs/Popup/PopupBackProbe",
            R"({"include": "Common/DialogFrame", "name": "PopupBackProbe", "components": [{"type": "BackProbe"}]})");
        for (const char* name : {"PopupSettingView", "PopUpHelpView", "PopUpLeaderboardView"}) {
            overlay.Write(std::string("Prefabs/Popup/") + name,
                R"({"include": "Common/DialogFrame", "name": ")" + std::string(name) +
                    R"(", "components": [{"type": "ViewProbe"}]})");
        }
        app = std::make_unique<HeadlessApp>();
        ASSERT_TRUE(app->RunToFirstScreen());
        app->RunFor(0.2);
    }

    static std::size_t Open() { return PopupManager::Instance()->Actives().size(); }
    static void ShowPause() { PopupManager::ShowPause<probes::PauseProbe, void>(nullptr, {}); }

    PackagedOverlay overlay;
    // Declared after the overlay, so destroyed before it: the overlay is still there while the app
    // shuts down.
    std::unique_ptr<HeadlessApp> app;
};

// Right after the first Show the popup is at scale 1.03 and alpha 0, and 0.1 s later both are 1.
// The later Show must give 1 and 1 before any frame runs; the check one frame on would catch an
// entry that starts late.
TEST_F(Popups, TheFirstLoadOfANameEntersLaterOnesAppearAtOnce)
{
    GameObject* first = PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    ASSERT_NE(first, nullptr);
    auto* group = first->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(first->Transform()->LocalScale().x, 1.03f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    app->RunFor(0.1);
    EXPECT_FLOAT_EQ(first->Transform()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    // Also after the first was closed.
    PopupManager::Hide();
    app->RunFrames(1);
    GameObject* again = PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    EXPECT_FLOAT_EQ(again->Transform()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(again->GetComponent<CanvasGroup>()->Alpha(), 1);
    app->RunFrames(1);
    EXPECT_FLOAT_EQ(again->Transform()->LocalScale().x, 1);
}

TEST_F(Popups, PopupsStackAndCloseNewestFirst)
{
    // A handle turns false once its object is destroyed, so it can still be tested after Hide,
    // where a raw pointer would dangle.
    Handle<GameObject> a = PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    Handle<GameObject> b = PopupManager::Show("ConfirmViewYesNo", PopupManager::CONFIRM_FOLDER);
    Handle<GameObject> c = PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    ASSERT_EQ(Open(), 3u);
    // Newer popups draw above older ones.
    EXPECT_LT(a->SiblingIndex(), b->SiblingIndex());
    EXPECT_LT(b->SiblingIndex(), c->SiblingIndex());

    PopupManager::Hide();
    app->RunFrames(1);
    EXPECT_FALSE(c);
    EXPECT_TRUE(a && b);
    EXPECT_EQ(Open(), 2u);
    PopupManager::Hide();
    PopupManager::Hide();
    PopupManager::Hide(); // on an empty stack: nothing
    app->RunFrames(1);
    EXPECT_FALSE(a || b);
    EXPECT_EQ(Open(), 0u);
}

TEST_F(Popups, AMissingTemplateOpensNothingButStillSounds)
{
    // Cleared first, so that a clip found at the end must have been set by the Show calls that
    // failed.
    SoundManager::Instance()->bgmAudio->SetClip(nullptr);
    EXPECT_EQ(PopupManager::Show("PopupNowhere", PopupManager::POPUP_FOLDER, [] {}), nullptr);
    EXPECT_EQ(PopupManager::Show<PopupConfirm>("PopupNowhere", PopupManager::POPUP_FOLDER), nullptr);
    EXPECT_EQ(Open(), 0u);
    ASSERT_NE(SoundManager::Instance()->bgmAudio->clip(), nullptr);
    EXPECT_EQ(SoundManager::Instance()->bgmAudio->clip()->Name(), "BgmSwitch");
}

TEST_F(Popups, DialogButtonsRunTheirCallbacksAndCloseOnlyThroughHide)
{
    // OK without a callback: the dialog stays.
    auto* ok = PopupManager::Show<PopupConfirm>("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    ASSERT_NE(ok, nullptr);
    app->RunFor(0.2);
    ASSERT_TRUE(app->Tap(OK_DIALOG + "/OkButton"));
    EXPECT_TRUE(app->IsActive(OK_DIALOG));

    // Callbacks given to Show are not a dialog's: they stay unset.
    int given = 0;
    PopupManager::Hide();
    app->RunFrames(1);
    auto* yesNo = PopupManager::Show<PopupConfirmEmpty>(
        "ConfirmViewYesNo", PopupManager::CONFIRM_FOLDER, [&] { ++given; }, [&] { ++given; });
    app->RunFor(0.2);
    ASSERT_TRUE(app->Tap(YES_NO + "/OkButton"));
    ASSERT_TRUE(app->Tap(YES_NO + "/NoButton"));
    EXPECT_EQ(given, 0);

    // Its own callbacks run, and the one that hides closes it.
    int yes = 0;
    int no = 0;
    // Replaces the texts and sets both callbacks on the dialog already open. Only the first
    // callback calls Hide, so the dialog outlives a tap on No and closes on OK.
    yesNo->Show(
        "Keep going?", "Yes", "No",
        [&] {
            ++yes;
            PopupManager::Hide();
        },
        [&] { ++no; });
    EXPECT_EQ(app->TextOf(YES_NO + "/Message"), "Keep going?");
    EXPECT_EQ(app->TextOf(YES_NO + "/NoButton/Label"), "No");
    ASSERT_TRUE(app->Tap(YES_NO + "/NoButton"));
    EXPECT_EQ(no, 1);
    EXPECT_TRUE(app->IsActive(YES_NO));
    ASSERT_TRUE(app->Tap(YES_NO + "/OkButton"));
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(app->IsActive(YES_NO));
}

TEST_F(Popups, TextIdsAreLookedUpAtTheCall)
{
    auto* dialog = PopupManager::Show<PopupConfirm>("ConfirmViewYesNo", PopupManager::CONFIRM_FOLDER);
    ASSERT_NE(dialog, nullptr);
    dialog->Show(EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_TEXT, EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_YES_TEXT,
        EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_NO_TEXT, {}, {});
    EXPECT_EQ(
        app->TextOf(YES_NO + "/Message"), LocalizeManager::GetText(EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_TEXT));
    EXPECT_EQ(app->TextOf(YES_NO + "/OkButton/Label"),
        LocalizeManager::GetText(EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_YES_TEXT));
    // Without this check, ids that all lack a text would let the comparisons above pass.
    EXPECT_NE(app->TextOf(YES_NO + "/Message"), LocalizeManager::NO_ID_TEXT);

    // A later change of language leaves what was set.
    const std::string before = app->TextOf(YES_NO + "/Message");
    // Picks a language other than the current one, so the setting changes wherever the test
    // starts: Japanese goes to English, anything else to Japanese.
    LocalizeManager::ChangeSetting(LocalizeManager::GetNowSetting() == EnumLanguageSetting::Japanese
            ? EnumLanguageSetting::English
            : EnumLanguageSetting::Japanese);
    app->RunFrames(1);
    EXPECT_EQ(app->TextOf(YES_NO + "/Message"), before);
}

// Two requests leave 1 popup open and 1 show counted; a third, made under a confirm dialog, leaves
// 2 open and still 1 show. Once both are hidden, the next request makes the second show.
TEST_F(Popups, APauseRequestOpensOnePausePopupWhereverItLies)
{
    ShowPause();
    ShowPause();
    EXPECT_EQ(Open(), 1u);
    EXPECT_EQ(probes::PauseProbe::shows, 1);

    // Under another popup it is still open: no second one.
    PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER);
    ShowPause();
    EXPECT_EQ(Open(), 2u);
    EXPECT_EQ(probes::PauseProbe::shows, 1);

    PopupManager::Hide();
    PopupManager::Hide();
    app->RunFrames(1);
    ShowPause();
    EXPECT_EQ(probes::PauseProbe::shows, 2);
}

TEST_F(Popups, TheNamedPopupsOpenFromTheirTemplatesWithTheirCallbacks)
{
    int backs = 0;
    // Looks the popup up anew at each call, so it follows the latest Show. back() needs a
    // non-empty list, so call this only after a popup has opened.
    auto newest = [] { return PopupManager::Instance()->Actives().back()->GetComponent<probes::ViewProbe>(); };
    PopupManager::ShowSetting<probes::ViewProbe>([&] { ++backs; });
    ASSERT_NE(newest(), nullptr);
    // Each popup is sent back through a different method, and the three callbacks together make 3.
    // None of these calls closes a popup, so three are still open at the end.
    newest()->OnBackEvent();
    PopupManager::ShowHelp<probes::ViewProbe>([&] { ++backs; });
    newest()->OnBack();
    // The first number arrives as shownPeriod and the second as shownScore; equal numbers would
    // hide a swap.
    PopupManager::ShowLeaderboard<probes::ViewProbe>(
        2, 1, [&] { ++backs; }, true);
    newest()->BackCallback();
    EXPECT_EQ(backs, 3);
    EXPECT_EQ(newest()->shownScore, 1);
    EXPECT_EQ(newest()->shownPeriod, 2);
    EXPECT_TRUE(newest()->shownSnap);
    EXPECT_EQ(Open(), 3u);
}

TEST_F(Popups, ABackPressWithoutALiveHandlerDoesNothing)
{
    // The splash installs none.
    app->Back();
    app->Back();
    EXPECT_TRUE(app->IsActive("ScreenCanvas/ScreenSplashView"));

    PopupManager::Show("PopupBackProbe", PopupManager::POPUP_FOLDER);
    app->RunFrames(1);
    app->Back();
    EXPECT_EQ(probes::BackProbe::presses, 1);
    // A frame after Hide the popup's handler is gone too, so the next press leaves the count at 1.
    PopupManager::Hide();
    app->RunFrames(1);
    EXPECT_FALSE(SwipeController::HasHandler());
    app->Back();
    EXPECT_EQ(probes::BackProbe::presses, 1);
}

class Loading : public Popups {
protected:
    static ILoadingService& Service() { return *ServiceManager::Resolve<ILoadingService>(); }
};

TEST_F(Loading, TheOverlayLiesAbovePopupsAndTakesEveryTap)
{
    int taps = 0;
    PopupManager::Show<PopupConfirm>("ConfirmViewOk", PopupManager::CONFIRM_FOLDER)->SetOkCallback([&] { ++taps; });
    app->RunFor(0.2);
    Service().ShowType1Loading();
    app->RunFor(0.2);
    // Tap returns true although the overlay takes the tap, so only the counter shows whether the
    // button was reached.
    ASSERT_TRUE(app->Tap(OK_DIALOG + "/OkButton"));
    EXPECT_EQ(taps, 0);

    // Gone at once when hidden.
    Service().Hide();
    EXPECT_FALSE(app->IsActive("LoadingCanvas/LoadingType1View"));
    ASSERT_TRUE(app->Tap(OK_DIALOG + "/OkButton"));
    EXPECT_EQ(taps, 1);
}

// The second show meets an overlay that is still visible and past its entry. It must leave one
// child in the layer and start the entry over, back at scale 1.03 and alpha 0.
TEST_F(Loading, TwoShowsLeaveOneOverlayThatEntersAgain)
{
    Service().Hide(); // before any show: nothing to hide
    Service().ShowType1Loading();
    app->RunFor(0.2);
    Service().ShowType1Loading();
    GameObject* layer = app->Find("LoadingCanvas");
    ASSERT_EQ(layer->ChildCount(), 1u);
    GameObject* overlay = layer->Child(0);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_FLOAT_EQ(overlay->Transform()->LocalScale().x, 1.03f);
    EXPECT_FLOAT_EQ(overlay->GetComponent<CanvasGroup>()->Alpha(), 0);
    app->RunFor(0.1);
    EXPECT_FLOAT_EQ(overlay->Transform()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(overlay->GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(Loading, TheOverlaysRingTurnsOnTheEngineClockFromTheTopAtEachShow)
{
    Service().ShowType1Loading();
    GameObject* arc = app->Find("LoadingCanvas/LoadingType1View/Ring/Arc");
    ASSERT_NE(arc, nullptr);
    app->RunFrames(1);
    // One turn takes a second, so 0.5 s gives -180. A further 1.0 s is one whole turn, and the
    // angle reads start - 180 again, not start - 540.
    const float start = arc->Transform()->LocalRotation();
    app->RunFor(0.5);
    // Half a turn, clockwise, and still going for the whole wait.
    EXPECT_NEAR(arc->Transform()->LocalRotation() - start, -180, 1);
    app->RunFor(1.0);
    EXPECT_NEAR(arc->Transform()->LocalRotation(), start - 180, 1);

    Service().Hide();
    app->RunFrames(1);
    // arc was found before Hide and is read again below, so the overlay has to be kept while
    // hidden, not destroyed. No frame runs after this show: the angle must be 0 already.
    Service().ShowType1Loading();
    EXPECT_FLOAT_EQ(arc->Transform()->LocalRotation(), 0);
}

TEST_F(Loading, TheMainScenesSmallIndicatorShowsTurnsAndHides)
{
    ASSERT_NE(MainLoading::Instance(), nullptr);
    EXPECT_FALSE(app->IsActive("MainLoading/Loader"));
    MainLoading::StartLoading();
    app->RunFor(0.25);
    EXPECT_TRUE(app->IsActive("MainLoading/Loader"));
    // A quarter of a second is a quarter turn, -90. At 360 degrees per second the tolerance of 7
    // allows about 0.02 s of difference in timing.
    EXPECT_NEAR(app->Find("MainLoading/Loader/Arc")->Transform()->LocalRotation(), -90, 7);
    MainLoading::StopLoading();
    EXPECT_FALSE(app->IsActive("MainLoading/Loader"));
}

} // namespace
