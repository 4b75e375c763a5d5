/*
 * Answers permission questions and runs the request as a detached coroutine that reports through
 * callbacks. A permission already accepted is answered on the spot, before RegisterPermission
 * returns, so callers must be ready for both timings.
 */
#include "reminders/RemindPermission.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace {

Task<void> Request(
    NotificationBase& notifications, std::function<void(bool)> onFinishRequest, std::function<void()> onFailRequest)
{
    bool granted = false;
    try {
        // Only the request is inside the try, so an exception from onFinishRequest is not mistaken
        // for a failed request.
        granted = co_await notifications.RegisterPermission();
    } catch (const std::exception& e) {
        Log::Error(std::string("The notification permission request failed: ") + e.what());
        if (onFailRequest) {
            onFailRequest();
        }
        co_return;
    }
    // A refusal also arrives here, with granted false; onFailRequest is for exceptions alone.
    if (onFinishRequest) {
        onFinishRequest(granted);
    }
}

} // namespace

NBackNotificationPermissionStatus RemindPermission::GetPermission()
{
    return _baseNotificationReminder.GetPermission();
}

void RemindPermission::RegisterPermission(
    std::function<void(bool)> onFinishRequest, std::function<void()> onFailRequest)
{
    if (GetPermission() == NBackNotificationPermissionStatus::Accepted) {
        if (onFinishRequest) {
            onFinishRequest(true);
        }
        return;
    }
    // The singleton lives for the run, so the request may hold its reminder.
    Request(_baseNotificationReminder, std::move(onFinishRequest), std::move(onFailRequest)).Forget();
}
