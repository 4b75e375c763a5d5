/*
 * Decides at each enabling whether to open a reminder prompt, from the reminder's status, a stored
 * flag for the first prompt and the total of sessions. The first prompt also stores the total,
 * which the later ones compare against.
 */
#include "home/HomeStartRemind.h"

#include <string>

#include "data/TableKeyValue.h"
#include "data/TableSession.h"
#include "frame/PopupManager.h"
#include "online/Analytics.h"
#include "reminders/PopupRemindFirst.h"
#include "reminders/PopupRemindSubsequent.h"
#include "reminders/RemindNotification.h"

void HomeStartRemind::OnEnable()
{
    if (RemindNotification().GetRemindStatus() == ReminderStatus::Enabled) {
        return;
    }
    const std::string first = TableKeyValue::Read(KeyName::RemindNotificationHomeFirst, "").Value;
    const int total = TableSession::ReadAll().Session;
    if (first.empty() || first == "False") {
        // Any total from 2 up will do: a player first seen here at 4 is prompted then, and next at
        // 5.
        if (total < FIRST_TOTAL) {
            return;
        }
        Analytics::SendEvent("remind_popup_show");
        PopupManager::Show<PopupRemindFirst>(PopupRemindFirst::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
        TableKeyValue::Update(KeyName::RemindNotificationHomeFirst, true);
        // Without this, a declined first prompt would come back as a later one at
        // the same total.
        TableKeyValue::Update(KeyName::RemindNotificationHomeSubsequent, total);
        return;
    }
    const int last = TableKeyValue::Read(KeyName::RemindNotificationHomeSubsequent, "").ChangeTypeValue<int>();
    // Total 8 gives 6 % 3 = 0 and prompts, 7 gives 2 and does not. The stored total stops a repeat
    // while it stays at 8.
    if (total == last || (total - FIRST_TOTAL) % EVERY != 0) {
        return;
    }
    Analytics::SendEvent("remind_popup_show");
    PopupManager::Show<PopupRemindSubsequent>(PopupRemindSubsequent::TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
    TableKeyValue::Update(KeyName::RemindNotificationHomeSubsequent, total);
}
