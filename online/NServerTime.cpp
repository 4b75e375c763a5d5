/*
 * Estimates the server's time between checks and notices when a leaderboard day or week has ended.
 * CheckServerTime fetches the time, moves each stored limit that it has passed, and stores the
 * time itself last. GetServerDateTimeNow then adds the engine time elapsed since that store, so
 * the stored time and its start moment have to change together.
 */
#include "online/NServerTime.h"

#include <algorithm>
#include <string>

#include "data/DateTimeExtensions.h"
#include "data/KeyName.h"
#include "data/TableKeyValue.h"
#include "online/FirestoreTime.h"
#include "platform/core/EngineTime.h"

namespace {

DateTime Read(KeyName key)
{
    auto todayMidnight = std::to_string(DateTime::Now().Date().Ticks());
    return DateTime(TableKeyValue::Read(key, todayMidnight).ChangeTypeValue<std::int64_t>());
}

bool Write(KeyName key, const DateTime& dateTime)
{
    if (dateTime.Ticks() == 0) {
        return false;
    }
    TableKeyValue::Update(key, std::to_string(dateTime.Ticks()));
    return true;
}

// The engine time at which the stored server time was last written in this process.
double& ServerTimeWrittenAt()
{
    static double at = 0;
    return at;
}

} // namespace

DateTime NServerTime::GetServerDateTime() { return Read(KeyName::ServerTime); }
DateTime NServerTime::GetServerRefreshDaily() { return Read(KeyName::RefreshDaily); }
DateTime NServerTime::GetServerRefreshWeekly() { return Read(KeyName::RefreshWeekly); }

DateTime NServerTime::GetServerDateTimeNow()
{
    // A reset of the engine clock (tests) must not run the estimate backwards.
    const double elapsed = std::max(0.0, EngineTime::Time() - ServerTimeWrittenAt());
    // With 12:00:00 stored at engine time 40, a call at engine time 100 gives 12:01:00.
    return GetServerDateTime().AddTicks(static_cast<std::int64_t>(elapsed * DateTime::TicksPerSecond));
}

void NServerTime::SetServerDateTime(const DateTime& dateTime)
{
    // A refused write keeps the old start moment, which still belongs to the time in the table.
    if (Write(KeyName::ServerTime, dateTime)) {
        ServerTimeWrittenAt() = EngineTime::Time();
    }
}
void NServerTime::SetServerRefreshDaily(const DateTime& dateTime) { Write(KeyName::RefreshDaily, dateTime); }
void NServerTime::SetServerRefreshWeekly(const DateTime& dateTime) { Write(KeyName::RefreshWeekly, dateTime); }

Task<void> NServerTime::CheckServerTime()
{
    DateTime t = co_await FirestoreTime::GetDateTime();
    DateTime daily = GetServerRefreshDaily();
    DateTime weekly = GetServerRefreshWeekly();
    if (t > daily) {
        TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "False");
        // The last second of the server's day: 2024-03-05 14:20 moves to the 6th at 14:20, is cut
        // to midnight and becomes 2024-03-05 23:59:59.
        SetServerRefreshDaily(t.AddDays(1).Date().AddSeconds(-1));
    }
    if (t > weekly) {
        SetServerRefreshWeekly(DateTimeExtensions::GetEndDateOfTheWeek(t, DayOfWeek::Monday));
    }
    SetServerDateTime(t);
}
