/*
 * Leads a new player through up to two questions to a finish action. A stored answer ends it at
 * once, without running that action. Yes to the first question finishes directly; no opens a
 * second one, which leads to the video or the written rules, and the action then waits until the
 * player is through with them. The action is copied from callback to callback, so none of them
 * needs this object.
 */
#include "home/HomeStartHelp.h"

#include <memory>

#include "data/TableSetting.h"
#include "frame/PopupConfirmEmpty.h"
#include "frame/PopupManager.h"
#include "home/LevelChangerView.h"
#include "home/TutorialVideo.h"
#include "online/Analytics.h"

namespace {

void StoreAnswered() { TableSetting::Update(TableSetting::SHOW_HELP, "True"); }

void Run(const HomeStartHelp::Action& action)
{
    // Calling an empty std::function throws, so a missing finish action is skipped.
    if (action) {
        action();
    }
}

// A two-button question whose answers run once between them, even when a tap and a
// key land in one frame.
PopupConfirmEmpty* Ask(EnumLocalizeName message, EnumLocalizeName yes, EnumLocalizeName no, HomeStartHelp::Action onYes,
    HomeStartHelp::Action onNo)
{
    auto* dialog = PopupManager::Show<PopupConfirmEmpty>("ConfirmViewYesNo", PopupManager::CONFIRM_FOLDER);
    // With no dialog neither answer can run and nothing is stored, so the question comes up again
    // at the next call.
    if (!dialog) {
        return nullptr;
    }
    // Both answers share this one flag through the pointer, so whichever runs first silences the
    // other.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered](HomeStartHelp::Action action) {
        return [answered, action = std::move(action)] {
            if (!*answered) {
                *answered = true;
                action();
            }
        };
    };
    dialog->SetMessage(message);
    dialog->SetOkText(yes);
    dialog->SetNoText(no);
    dialog->SetOkCallback(once(std::move(onYes)));
    dialog->SetNoCallback(once(std::move(onNo)));
    return dialog;
}

} // namespace

HomeStartHelp::HomeStartHelp(LevelChangerView* levelChangerView) : _levelChangerView(levelChangerView) {}

void HomeStartHelp::ShowHelpKnowledge(Action onFinish)
{
    if (TableSetting::Read(TableSetting::SHOW_HELP, "False").ChangeTypeValue<bool>()) {
        return;
    }
    Ask(
        EnumLocalizeName::CONFIRM_KNOW_NBACK_CONFIRM_TEXT, EnumLocalizeName::CONFIRM_KNOW_NBACK_CONFIRM_YES_TEXT,
        EnumLocalizeName::CONFIRM_KNOW_NBACK_CONFIRM_NO_TEXT,
        [onFinish] {
            Analytics::SendEvent("rule_yes");
            Analytics::SendEvent("knowgame_yes");
            Analytics::SendEvent("finish_setting");
            PopupManager::Hide();
            StoreAnswered();
            Run(onFinish);
        },
        [onFinish] {
            Analytics::SendEvent("rule_no");
            Analytics::SendEvent("knowgame_no");
            // Hide closes the newest popup, so it has to run before the next question opens;
            // afterwards it would close that question instead.
            PopupManager::Hide();
            // Nothing is stored yet: a player who leaves at the second question gets the first one
            // again.
            ShowHelpNeeded(onFinish);
        });
}

void HomeStartHelp::ShowHelpNeeded(Action onFinish)
{
    Ask(
        EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_TEXT, EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_YES_TEXT,
        EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_NO_TEXT,
        [onFinish] {
            Analytics::SendEvent("rule_click_watch_video_pop_up");
            Analytics::SendEvent("knowgame_no_watchvideo");
            PopupManager::Hide();
            ShowWebVideo(onFinish);
            // Stored as soon as the video was asked for, not when it closes, so leaving the game
            // halfway through does not bring the questions back.
            StoreAnswered();
        },
        [onFinish] {
            Analytics::SendEvent("rule_click_rules");
            Analytics::SendEvent("knowgame_no_showrules");
            PopupManager::Hide();
            ShowHelp(onFinish);
            StoreAnswered();
        });
}

void HomeStartHelp::ShowWebVideo(Action onFinish)
{
    // The web view reports every step of a showing; the player is through with the
    // video only when it closes.
    TutorialVideo::Open([onFinish](WebViewEvent event) {
        if (event != WebViewEvent::Closed) {
            return;
        }
        Analytics::SendEvent("finish_video");
        Run(onFinish);
    });
}

void HomeStartHelp::ShowHelp(Action onFinish)
{
    Analytics::SendEvent("rule_home");
    Analytics::SendEvent("finish_help");
    PopupManager::ShowHelp(std::move(onFinish));
}
