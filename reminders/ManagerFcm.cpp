/*
 * Starts a cancellable routine that waits, then attaches push messaging if it may.
 */
#include "reminders/ManagerFcm.h"

#include "platform/core/Async.h"
#include "platform/scene/Routine.h"
#include "reminders/FirebaseMessagingManager.h"
#include "reminders/RemindPermission.h"

void ManagerFcm::Start()
{
    Routine::Start(*this, [](CancellationToken token) -> Task<void> {
        co_await Async::Delay(START_DELAY_SECONDS, token);
        // Read after the wait, so an answer given meanwhile counts; there is no second try.
        if (RemindPermission::Instance()->GetPermission() == NBackNotificationPermissionStatus::Accepted) {
            FirebaseMessagingManager::Instance()->InitFirebaseMessage();
        }
    });
}
