#include "reminders/PopupRemind.h"

#include <exception>
#include <stdexcept>

#include "frame/PopupManager.h"
#include "online/Analytics.h"
#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "reminders/PopupTimerSimple.h"
#include "reminders/ReminderTime.h"

namespace {

Task<void> ShowPickerLater(std::shared_ptr<RemindStarter> starter)
{
    co_await Async::Delay(PopupRemind::PICKER_DELAY_SECONDS);
    try {
        auto* picker =
            PopupManager::Show<PopupTimerSimple>(PopupTimerSimple::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
        if (!picker) {
            throw std::runtime_error(std::string("no ") + PopupTimerSimple::TEMPLATE_NAME + " to open");
        }
        const auto [hour, minute] = ReminderTime::Read();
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
    auto starter = _remindStarter;
    _remindStarter->SetRemindNotification(true, [starter](bool) { OpenPicker(starter); });
    Analytics::SendEvent(_yesEvent);
    PopupManager::Hide();
}

void PopupRemind::OnClickNo()
{
    Analytics::SendEvent(_noEvent);
    PopupManager::Hide();
}

void PopupRemind::OnPermissionShow(bool) { OpenPicker(_remindStarter); }

void PopupRemind::OnSelectedTime(int hour, int minute) { StoreTime(*_remindStarter, hour, minute); }

void PopupRemind::OpenPicker(std::shared_ptr<RemindStarter> starter) { ShowPickerLater(std::move(starter)).Forget(); }

void PopupRemind::StoreTime(RemindStarter& starter, int hour, int minute)
{
    ReminderTime::Store(hour, minute);
    starter.SetRemindNotification(true);
}
