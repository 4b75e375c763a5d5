#pragma once

#include "reminders/NotificationReminder.h"
#include "reminders/ReminderStatus.h"

// The player's reminder choice in the store, and the three reminders that follow it.
class RemindNotification {
public:
    bool IsRemindEnabled() const;
    ReminderStatus GetRemindStatus() const;
    void SetRemindStatus(ReminderStatus status);
    // Schedules only while the stored status is Enabled.
    void StartReminder(int hour, int minute);
    void StopReminder();

private:
    NotificationReminder _notificationReminder;
};
