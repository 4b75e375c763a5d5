/*
 * Shows the stored reminder state and time, and passes the player's changes on to the reminder
 * starter. Awake attaches the listeners, Show fills the controls from storage, and Listen and the
 * time picker's callback carry changes back. The last state chosen or seen on a resume is kept, so
 * that coming back to the foreground moves the switch only when the status has changed.
 */
#include "settings/SettingRemindView.h"

#include <stdexcept>

#include "data/TableSetting.h"
#include "frame/FilterBtnGroup.h"
#include "frame/PopupManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "reminders/PopupTimerSimple.h"
#include "reminders/RemindStarter.h"
#include "reminders/TimePeriod.h"
#include "settings/ReminderExtension.h"

namespace {

int StoredInt(const std::string& name) { return TableSetting::Read(name, "").ChangeTypeValue<int>(); }

} // namespace

SettingRemindView::SettingRemindView() : _remindStarter(std::make_unique<RemindStarter>()) {}

// Defined here because deleting the RemindStarter needs its complete type, which the header only
// declares.
SettingRemindView::~SettingRemindView() = default;

std::string SettingRemindView::TimeText(int hour, int minute)
{
    std::string meridiem;
    std::string hourText;
    try {
        hourText = TimePeriod(hour, TimePeriodPoint::Hour).ConvertTo12Hr(meridiem);
    } catch (const std::invalid_argument&) {
        // A stored hour no picker could have chosen must not take the settings down.
        hourText = "--";
    }
    const std::string text = hourText + " : " + TimePeriod(minute, TimePeriodPoint::Minute).ConvertToTime();
    // An empty meridiem drops the suffix together with its space, so the text never ends in a
    // blank.
    return meridiem.empty() ? text : text + " " + meridiem;
}

void SettingRemindView::Awake()
{
    if (btnGroup) {
        btnGroup->AddListener([this](FilterBtnGroup* group, const std::string& value) { Listen(group, value); });
    }
    if (btnTimeEdit) {
        btnTimeEdit->OnClick().AddListener([this] { ShowEditTime(); });
    }
}

void SettingRemindView::Start() { Show(); }

// SettingView calls this from its own Awake, and Start calls it again. The starter is made in the
// constructor, so it is there whichever call comes first.
void SettingRemindView::Show()
{
    const bool enabled = _remindStarter->IsRemindEnabled();
    UpdateTimeText(StoredInt(TableSetting::REMIND_HOUR), StoredInt(TableSetting::REMIND_MINUTE));
    ShowSwitch(enabled);
    if (timeGroup) {
        timeGroup->SetActive(enabled);
    }
}

// Set does not tell the listener, so showing a state never sets the reminder again through Listen.
void SettingRemindView::ShowSwitch(bool enabled)
{
    if (btnGroup) {
        btnGroup->Set(enabled ? ReminderExtension::REMIND_ON : ReminderExtension::REMIND_OFF);
    }
}

void SettingRemindView::UpdateTimeText(int hour, int minute)
{
    if (timeTxt) {
        timeTxt->SetText(TimeText(hour, minute));
    }
}

void SettingRemindView::Listen(FilterBtnGroup*, const std::string& value)
{
    bool on = false;
    if (value == ReminderExtension::REMIND_ON) {
        on = true;
    } else if (value != ReminderExtension::REMIND_OFF) {
        // An unknown value leaves the reminder, the recorded state and the time group as they
        // were.
        return;
    }
    _currentEnable = on;
    _remindStarter->SetRemindNotification(on);
    if (timeGroup) {
        timeGroup->SetActive(on);
    }
}

void SettingRemindView::ShowEditTime()
{
    auto* picker = PopupManager::Show<PopupTimerSimple>(PopupTimerSimple::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
    if (!picker) {
        return;
    }
    const int hour = StoredInt(TableSetting::REMIND_HOUR);
    const int minute = StoredInt(TableSetting::REMIND_MINUTE);
    Handle<SettingRemindView> self(this);
    picker->OnSelectedTime = [self](int h, int m) {
        // The row may have gone with its view while the picker was open.
        if (self) {
            self->ShowEditTimeSelectedTime(h, m);
        }
    };
    picker->Show(hour, minute);
}

void SettingRemindView::ShowEditTimeSelectedTime(int hour, int minute)
{
    // The call that turns the reminder on carries no time, so the new hour and minute are stored
    // before it.
    TableSetting::Update(TableSetting::REMIND_HOUR, std::to_string(hour));
    TableSetting::Update(TableSetting::REMIND_MINUTE, std::to_string(minute));
    UpdateTimeText(hour, minute);
    _remindStarter->SetRemindNotification(true);
}

void SettingRemindView::OnApplicationPause(bool paused)
{
    if (paused) {
        return;
    }
    const bool enabled = _remindStarter->IsRemindEnabled();
    // If the recorded state is true and the status now reads false, the switch goes to off and
    // false is recorded; the next resume then finds no difference.
    if (enabled != _currentEnable) {
        ShowSwitch(enabled);
        _currentEnable = enabled;
    }
}

void SettingRemindView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, timeGroup, btnGroup, btnTimeEdit, timeTxt);
}
