/*
 * Builds the three local notifications and schedules or cancels them under fixed numbers. Each
 * Enable method passes its day offset, texts and daily flag to Schedule, which works out the time,
 * makes sure of the channel and then updates or sends.
 */
#include "reminders/NotificationReminder.h"

#include <chrono>
#include <string>

#include "data/DateTime.h"
#include "localisation/LocalizeManager.h"
#include "platform/device/NotificationsKit.h"

void NotificationReminder::EnableRemindDay1(int hour, int minute)
{
    Schedule(NOTIFICATION_ID_DAY_1, 0, hour, minute, EnumLocalizeName::REMINDER_TITLE, EnumLocalizeName::REMINDER_BODY,
        true);
}

void NotificationReminder::EnableRemindDay2(int hour, int minute)
{
    Schedule(NOTIFICATION_ID_DAY_2, 2, hour, minute, EnumLocalizeName::REMINDER_DAY2_TITLE,
        EnumLocalizeName::REMINDER_DAY2_BODY, false);
}

void NotificationReminder::EnableRemindDay5(int hour, int minute)
{
    Schedule(NOTIFICATION_ID_DAY_5, 5, hour, minute, EnumLocalizeName::REMINDER_DAY5_TITLE,
        EnumLocalizeName::REMINDER_DAY5_BODY, false);
}

void NotificationReminder::DisableRemindDay1() { Cancel(NOTIFICATION_ID_DAY_1); }
void NotificationReminder::DisableRemindDay2() { Cancel(NOTIFICATION_ID_DAY_2); }
void NotificationReminder::DisableRemindDay5() { Cancel(NOTIFICATION_ID_DAY_5); }

void NotificationReminder::Schedule(
    const char* id, int days, int hour, int minute, EnumLocalizeName title, EnumLocalizeName body, bool daily)
{
    const DateTime now = DateTime::Now();
    // Counts from today's midnight, so with days 2, hour 9 and minute 30 it fires at 09:30 the day
    // after tomorrow.
    DateTime fire = now.Date().AddDays(days).AddHours(hour).AddMinutes(minute);
    // Only the daily reminder can fall earlier today. Set for 09:30 at 14:00, it moves to 09:30
    // tomorrow; set for 18:00, it stays today.
    if (daily && now > fire) {
        fire = fire.AddDays(1);
    }
    LocalNotification notification;
    notification.title = LocalizeManager::GetText(title);
    notification.text = LocalizeManager::GetText(body);
    notification.fireTime = std::chrono::system_clock::from_time_t(fire.ToUnixTimeLocal());
    if (daily) {
        notification.repeatInterval = std::chrono::hours(24);
    }
    notification.bigTextStyle = true;
    notification.largeIcon = LARGE_ICON;
    notification.showTimestamp = true;

    EnsureChannel();
    // The ids must be digit strings, because stoi throws on text that is not a number.
    const int number = std::stoi(id);
    const auto state = NotificationsKit::CheckScheduledNotificationStatus(number);
    // An id already scheduled or delivered is updated under its number; any other state sends it
    // as new.
    if (state == NotificationState::Scheduled || state == NotificationState::Delivered) {
        NotificationsKit::UpdateScheduledNotification(number, notification, ANDROID_CHANNEL_ID);
    } else {
        NotificationsKit::SendNotification(notification, ANDROID_CHANNEL_ID, number);
    }
}

// Parses the id as Schedule does, so both address the same notification.
void NotificationReminder::Cancel(const char* id) { NotificationsKit::CancelNotification(std::stoi(id)); }
