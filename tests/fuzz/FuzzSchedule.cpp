// The notification schedule from any text: it reads or is refused, and every repeat
// it holds moves past any moment in one step or ends.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/device/NotificationsKit.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScratch();
    NotificationSchedule schedule;
    try {
        schedule = NotificationsKit::ReadSchedule(FuzzText(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    const auto now = std::chrono::system_clock::from_time_t(1774591200); // 2026-03-27
    for (const auto& n : schedule.notifications) {
        if (!n.notification.repeatInterval) {
            continue;
        }
        auto next = NotificationsKit::NextFireTime(n.notification.fireTime, *n.notification.repeatInterval, now);
        if (next && *next <= now) {
            std::abort();
        }
    }
    return 0;
}
