/*
 * Handles the answer to the reminder prompt and the time picker that follows it. Yes asks the
 * starter to switch reminders on, and the starter's answer opens the picker after a short delay.
 * The time chosen there is stored and the reminder switched on again, so that it is scheduled for
 * the new time. The starter is shared with these later steps, since the prompt is hidden straight
 * away.
 */
#include "reminders/PopupRemind.h"

#include <exception>
#include <stdexcept>

#include "frame/IAnalyticsService.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "reminders/PopupTimerSimple.h"
#include "reminders/ReminderTime.h"

namespace {

Handle<GameObject> CurrentScreen()
{
    auto* screens = ScreenManager::Instance();
    return screens ? screens->CurrentScreen() : nullptr;
}

// The arguments are taken by value, because the coroutine goes on after its caller has returned.
Task<void> ShowPickerLater(std::shared_ptr<RemindStarter> starter, Handle<::GameObject> screen)
{
    co_await Async::Delay(PopupRemind::PICKER_DELAY_SECONDS);
    // The player has moved on meanwhile (a game started): the picker would cover it.
    auto* screens = ScreenManager::Instance();
    // If there was no screen when the prompt was answered, the handle is empty and the picker
    // stays closed too.
    if (!screen || screen->IsDestroyed() || !screens || screens->CurrentScreen() != screen.Get()) {
        Log::Write("The reminder time picker stays closed: its screen has gone");
        co_return;
    }
    try {
        auto* picker =
            PopupManager::Show<PopupTimerSimple>(PopupTimerSimple::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
        if (!picker) {
            // Thrown to reach the catch below, so a missing picker ends in the log like any other
            // failure to open.
            throw std::runtime_error(std::string("no ") + PopupTimerSimple::TEMPLATE_NAME + " to open");
        }
        const auto [hour, minute] = ReminderTime::Read();
        // The callback holds its own share of the starter, which keeps it alive until the picker
        // is answered.
        picker->OnSelectedTime = [starter](int h, int m) { PopupRemind::StoreTime(*starter, h, m); };
        picker->Show(hour, minute);
    } catch (const std::exception& e) {
        Log::Error(std::string("The reminder time picker could not open: ") + e.what());
    }
}

} // namespace

PopupRemind::PopupRemind(std::string yesEvent, std::string noEvent)
    : _remindStarter(std::make_shared<RemindStarter>()), _yesEvent(std::move(yesEvent)), _noEvent(std::move(noEvent))
{}

void PopupRemind::OnClickOk()
{
    // The callback may run at once or after the permission dialog, so it captures the starter and
    // not this prompt. It ignores the answer: the picker opens after a refusal as well.
    auto starter = _remindStarter;
    // The picker belongs to the screen the prompt was answered on.
    _remindStarter->SetRemindNotification(
        true, [starter, screen = CurrentScreen()](bool) { OpenPicker(starter, screen); });
    if (auto analytics = ServiceManager::Resolve<IAnalyticsService>()) {
        analytics->SendEvent(_yesEvent);
    }
    PopupManager::Hide();
}

void PopupRemind::OnClickNo()
{
    if (auto analytics = ServiceManager::Resolve<IAnalyticsService>()) {
        analytics->SendEvent(_noEvent);
    }
    PopupManager::Hide();
}

void PopupRemind::OnPermissionShow(bool) { OpenPicker(_remindStarter, CurrentScreen()); }

void PopupRemind::OnSelectedTime(int hour, int minute) { StoreTime(*_remindStarter, hour, minute); }

void PopupRemind::OpenPicker(std::shared_ptr<RemindStarter> starter, Handle<::GameObject> screen)
{
    ShowPickerLater(std::move(starter), std::move(screen)).Forget();
}

void PopupRemind::StoreTime(RemindStarter& starter, int hour, int minute)
{
    // Stored before switching on, because scheduling reads the time from the settings and not from
    // these arguments.
    ReminderTime::Store(hour, minute);
    starter.SetRemindNotification(true);
}
