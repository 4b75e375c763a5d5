#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// Whether the player wants the daily reminder; stored by member name.
enum class ReminderStatus {
    NotInitialize = 0,
    Disabled = 1,
    Enabled = 2,
};

template <>
struct EnumNames<ReminderStatus> {
    static constexpr std::pair<ReminderStatus, std::string_view> Members[] = {
        {ReminderStatus::NotInitialize, "NotInitialize"},
        {ReminderStatus::Disabled, "Disabled"},
        {ReminderStatus::Enabled, "Enabled"},
    };
};
