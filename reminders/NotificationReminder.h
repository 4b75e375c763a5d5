#pragma once

#include "localisation/EnumLocalizeName.h"
#include "reminders/NotificationBase.h"

// The three reminders: a daily one at the chosen time, and single ones two and five
// days on at the same time.
class NotificationReminder : public NotificationBase {
public:
    static constexpr const char* NOTIFICATION_ID_DAY_1 = "1";
    static constexpr const char* NOTIFICATION_ID_DAY_2 = "2";
    static constexpr const char* NOTIFICATION_ID_DAY_5 = "5";
    static constexpr const char* LARGE_ICON = "icon_1";

    void EnableRemindDay1(int hour, int minute);
    void EnableRemindDay2(int hour, int minute);
    void EnableRemindDay5(int hour, int minute);
    void DisableRemindDay1();
    void DisableRemindDay2();
    void DisableRemindDay5();

private:
    void Schedule(
        const char* id, int days, int hour, int minute, EnumLocalizeName title, EnumLocalizeName body, bool daily);
    void Cancel(const char* id);
};
