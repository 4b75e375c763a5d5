#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/INotificationPresenter.h"
#include "platform/device/LocalNotification.h"
#include "platform/device/NotificationChannel.h"
#include "platform/device/NotificationPermission.h"
#include "platform/device/NotificationSchedule.h"
#include "platform/device/NotificationState.h"
#include "platform/device/PermissionRequest.h"
#include "platform/device/ScheduledNotification.h"

// The desktop's local notifications. The permission, the channels and the schedule
// live in a file of the data folder, rewritten whole on every change. While the
// program runs, a notification is shown when its time comes; what fell due while it
// was closed is shown once at the next start. A daily one moves on to the same wall
// time of the next day. Each call is also written as a JSON line to
// "notifications.jsonl". Main thread only.
//
// Configuration: "notifications.permissionAnswer" ("allow" or "deny") answers the
// permission request without the dialog; "notifications.blocked" switches
// notifications off for the program; "notifications.presenter" picks "bus", "toast"
// or "auto" (the bus when there is one, except in headless runs).
class NotificationsKit {
public:
    // Loads the schedule, shows what fell due while closed, and from then on checks
    // every frame. Throws std::runtime_error when the configuration is malformed.
    static void Start(std::unique_ptr<INotificationPresenter> presenter);
    // The presenter that the configuration picks.
    static std::unique_ptr<INotificationPresenter> OpenPresenter(bool headless);
    static void Stop();

    static NotificationPermission GetPermission();
    // Asks the player, unless the answer is already known. Throws a TemplateError when
    // the dialog's template is missing.
    static std::shared_ptr<PermissionRequest> RequestPermission();

    static void RegisterChannel(const NotificationChannel& channel);
    static bool HasChannel(const std::string& channelId);

    static NotificationState CheckScheduledNotificationStatus(int id);
    // A notification for a channel that was never registered is refused and logged,
    // as the phones do.
    static void SendNotification(const LocalNotification& notification, const std::string& channelId, int id);
    static void UpdateScheduledNotification(
        int id, const LocalNotification& notification, const std::string& channelId);
    // Scheduled or on screen, it goes; an unknown id is no error.
    static void CancelNotification(int id);
    static std::vector<ScheduledNotification> Scheduled();

    // The notification that opened the program (from the command line).
    static void SetLaunchNotification(std::optional<int> id);
    static std::optional<int> GetLastIntent();

    // Shows what is due now; the frame hook calls it.
    static void DeliverDue();

    static std::filesystem::path SchedulePath();
    // The schedule file's text; throws std::runtime_error naming the entry and the field
    // for what no kit writes: a fire time before 1970 or past 2200, a repeat of less
    // than a second or more than a year, a number beyond its type.
    static NotificationSchedule ReadSchedule(std::string_view text);
    static constexpr const char* LOG_FILE = "notifications.jsonl";

    // Local wall time as "2026-03-02T07:00:00".
    static std::string LocalText(std::chrono::system_clock::time_point time);
    // The first repeat of `fire` after `now` (a day is the same wall time on the next date),
    // in one step however many repeats were missed; nothing when it cannot be told.
    static std::optional<std::chrono::system_clock::time_point> NextFireTime(std::chrono::system_clock::time_point fire,
        std::chrono::seconds repeat, std::chrono::system_clock::time_point now);

    static constexpr std::chrono::seconds MAX_REPEAT{366LL * 24 * 60 * 60};
};
