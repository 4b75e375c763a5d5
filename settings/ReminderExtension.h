#pragma once

#include <string>

#include "reminders/ReminderStatus.h"

// The value of a reminder state's button in the reminder row's switch.
class ReminderExtension {
public:
    static constexpr const char* REMIND_ON = "remind_on";
    static constexpr const char* REMIND_OFF = "remind_off";

    // "" for a value that is no member of ReminderStatus.
    static std::string GetStatusValue(ReminderStatus status);
};
