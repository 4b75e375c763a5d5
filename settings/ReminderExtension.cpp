/*
 * Turns a reminder status into the switch value that shows it, by searching a small table from the
 * top.
 */
#include "settings/ReminderExtension.h"

#include <string_view>
#include <utility>

namespace {

// Two states share the off value, so a value cannot be turned back into one state.
constexpr std::pair<ReminderStatus, std::string_view> VALUES[] = {
    {ReminderStatus::NotInitialize, ReminderExtension::REMIND_OFF},
    {ReminderStatus::Disabled, ReminderExtension::REMIND_OFF},
    {ReminderStatus::Enabled, ReminderExtension::REMIND_ON},
};

} // namespace

std::string ReminderExtension::GetStatusValue(ReminderStatus status)
{
    for (const auto& [member, value] : VALUES) {
        if (member == status) {
            return std::string(value);
        }
    }
    return "";
}
