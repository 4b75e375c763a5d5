/*
 * Turns play progress into named analytics events. The reports read the session table or the level
 * setting, build an event name and pass it through SendEvent to the cloud kit. Those that must not
 * repeat keep a flag in the device preferences, written after the event is handed over.
 */
#include "online/Analytics.h"

#include <algorithm>
#include <array>

#include "data/DateTime.h"
#include "data/PeriodType.h"
#include "data/TableSession.h"
#include "data/TableSetting.h"
#include "online/NServerTime.h"
#include "platform/cloud/AnalyticsKit.h"
#include "platform/prefs/DevicePrefs.h"

namespace {

int NLevel() { return TableSetting::Read(TableSetting::NLEVEL, "2").ChangeTypeValue<int>(); }

// A flag that was never written reads as 0 and so counts as not set.
bool IsFlagSet(const std::string& key) { return DevicePrefs::GetInt(key, 0) != 0; }

} // namespace

void Analytics::SendEvent(const std::string& eventName) { AnalyticsKit::LogEvent(eventName); }

void Analytics::SendEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue)
{
    AnalyticsKit::LogEvent(eventName, paramName, paramValue);
}

void Analytics::SendEvent(const std::string& eventName, const std::string& paramName, int paramValue)
{
    AnalyticsKit::LogEvent(eventName, paramName, static_cast<std::int64_t>(paramValue));
}

void Analytics::SendPlayN() { SendEvent("play_n" + std::to_string(NLevel())); }

void Analytics::SendCompleteDaily()
{
    int sessions = TableSession::Read(PeriodType::Daily, NServerTime::GetServerDateTime()).Session;
    // The day's flags are keyed by the device's date, in the form yyyy-MM-dd_trial, while the
    // count above follows the server's day.
    const std::string date = DateTime::Now().ToString("yyyy-MM-dd");
    struct Threshold {
        int sessions;
        const char* flag;
        const char* event;
    };
    const std::array<Threshold, 3> thresholds = {{
        {5, "_trial", "complete_try"},
        {10, "_challenge", "complete_challenge"},
        {20, "_ideal", "complete_ideal"},
    }};
    // All three flags are read before anything is sent.
    std::array<bool, 3> sent{};
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        sent[i] = IsFlagSet(date + thresholds[i].flag);
    }
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        // With 12 sessions and no flags set, the thresholds 5 and 10 both send and 20 does not; a
        // second call on that date sends nothing.
        if (sessions >= thresholds[i].sessions && !sent[i]) {
            SendEvent(thresholds[i].event);
            DevicePrefs::SetInt(date + thresholds[i].flag, 1);
        }
    }
}

void Analytics::SendCompleteTotal()
{
    static constexpr std::array<int, 8> MILESTONES = {2, 5, 10, 20, 50, 100, 500, 1000};
    int sessions = TableSession::Read(PeriodType::AllTime, DateTime::Now()).Session;
    // Only an exact count matches: 20 sends "complete_20" and 21 sends nothing. No flag is kept,
    // so another call at 20 sends it again.
    if (std::find(MILESTONES.begin(), MILESTONES.end(), sessions) != MILESTONES.end()) {
        SendEvent("complete_" + std::to_string(sessions));
    }
}

void Analytics::SendReachN()
{
    int n = NLevel();
    // Level 3 gives the flag "reach_level_n3" and the event "reach_n3", so each level is reported
    // separately.
    std::string key = KEY_REACH_N_LEVEL + std::to_string(n);
    if (IsFlagSet(key)) {
        return;
    }
    SendEvent("reach_n" + std::to_string(n));
    DevicePrefs::SetInt(key, 1);
}
