/*
 * Turns the stored hour and minute texts into a pair of numbers, and writes a chosen pair back as
 * text. Reading clamps and writing does not, so an odd stored value is brought into range only on
 * its way out.
 */
#include "reminders/ReminderTime.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "data/TableSetting.h"

namespace {

int ReadClamped(const std::string& name, int high)
{
    const auto setting = TableSetting::Read(name, "");
    std::int64_t value = 0;
    try {
        // Read wide, so a large stored number is brought down instead of failing.
        value = setting.ChangeTypeValue<std::int64_t>();
    } catch (const std::out_of_range&) {
        // The number does not fit even 64 bits, so its sign decides: a huge positive hour reads as
        // 23, a huge negative one as 0.
        value = setting.Value.starts_with('-') ? 0 : high;
    }
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, high));
}

} // namespace

std::pair<int, int> ReminderTime::Read()
{
    return {ReadClamped(TableSetting::REMIND_HOUR, 23), ReadClamped(TableSetting::REMIND_MINUTE, 59)};
}

void ReminderTime::Store(int hour, int minute)
{
    TableSetting::Update(TableSetting::REMIND_HOUR, std::to_string(hour));
    TableSetting::Update(TableSetting::REMIND_MINUTE, std::to_string(minute));
}
