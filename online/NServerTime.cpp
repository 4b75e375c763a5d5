#include "online/NServerTime.h"

#include <string>

#include "data/DateTimeExtensions.h"
#include "data/KeyName.h"
#include "data/TableKeyValue.h"
#include "online/FirestoreTime.h"

namespace {

DateTime Read(KeyName key)
{
    auto todayMidnight = std::to_string(DateTime::Now().Date().Ticks());
    return DateTime(TableKeyValue::Read(key, todayMidnight).ChangeTypeValue<std::int64_t>());
}

void Write(KeyName key, const DateTime& dateTime)
{
    if (dateTime.Ticks() == 0) {
        return;
    }
    TableKeyValue::Update(key, std::to_string(dateTime.Ticks()));
}

} // namespace

DateTime NServerTime::GetServerDateTime() { return Read(KeyName::ServerTime); }
DateTime NServerTime::GetServerRefreshDaily() { return Read(KeyName::RefreshDaily); }
DateTime NServerTime::GetServerRefreshWeekly() { return Read(KeyName::RefreshWeekly); }

void NServerTime::SetServerDateTime(const DateTime& dateTime) { Write(KeyName::ServerTime, dateTime); }
void NServerTime::SetServerRefreshDaily(const DateTime& dateTime) { Write(KeyName::RefreshDaily, dateTime); }
void NServerTime::SetServerRefreshWeekly(const DateTime& dateTime) { Write(KeyName::RefreshWeekly, dateTime); }

Task<void> NServerTime::CheckServerTime()
{
    DateTime t = co_await FirestoreTime::GetDateTime();
    DateTime daily = GetServerRefreshDaily();
    DateTime weekly = GetServerRefreshWeekly();
    if (t > daily) {
        TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "False");
        SetServerRefreshDaily(t.AddDays(1).Date().AddSeconds(-1));
    }
    if (t > weekly) {
        SetServerRefreshWeekly(DateTimeExtensions::GetEndDateOfTheWeek(t, DayOfWeek::Monday));
    }
    SetServerDateTime(t);
}
