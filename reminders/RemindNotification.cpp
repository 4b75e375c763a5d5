/*
 * Stores the reminder choice by its status name and starts or stops the three reminders together.
 * Starting depends on the stored status, so Enabled must be stored before StartReminder is called.
 */
#include "reminders/RemindNotification.h"

#include "data/TableKeyValue.h"

bool RemindNotification::IsRemindEnabled() const { return GetRemindStatus() == ReminderStatus::Enabled; }

ReminderStatus RemindNotification::GetRemindStatus() const
{
    const auto stored = TableKeyValue::Read(KeyName::RemindNotificationStatus, "").Value;
    // Stored text that matches no status name reads as NotInitialize, which counts as not enabled.
    return EnumFromName<ReminderStatus>(stored).value_or(ReminderStatus::NotInitialize);
}

void RemindNotification::SetRemindStatus(ReminderStatus status)
{
    TableKeyValue::Update(KeyName::RemindNotificationStatus, EnumToName(status));
}

void RemindNotification::StartReminder(int hour, int minute)
{
    if (!IsRemindEnabled()) {
        return;
    }
    _notificationReminder.EnableRemindDay1(hour, minute);
    _notificationReminder.EnableRemindDay2(hour, minute);
    _notificationReminder.EnableRemindDay5(hour, minute);
}

void RemindNotification::StopReminder()
{
    // Does not ask for the status, so it still cancels after Disabled has been stored.
    _notificationReminder.DisableRemindDay1();
    _notificationReminder.DisableRemindDay2();
    _notificationReminder.DisableRemindDay5();
}
