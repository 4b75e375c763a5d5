/*
 * Records a finished session in the streak table and in the daily session count. A streak is one
 * row that moves forward day by day, and a gap starts a new row.
 */
#include "session/ExamSessionTracker.h"

#include "data/PeriodType.h"
#include "data/SQLiteDefault.h"
#include "data/TableSession.h"
#include "data/TableSessionStreak.h"
#include "online/NServerTime.h"

namespace {

std::optional<TableSessionStreak> StreakEndingOn(const DateTime& day)
{
    return SQLiteDefault::db()->QueryFirst<TableSessionStreak>(
        "SELECT * FROM SessionStreakTable WHERE CurrentDate=?", {SQLiteValue(day)});
}

} // namespace

void ExamSessionTracker::TrackStreak()
{
    // The date is taken once, so both lookups agree even if midnight passes between them.
    const DateTime today = DateTime::Now().Date();
    auto yesterdayRow = StreakEndingOn(today.AddDays(-1));
    auto todayRow = StreakEndingOn(today);
    if (todayRow) {
        return;
    }
    // The same row is carried on and keeps its StartedDate: a streak of 3 that ended yesterday
    // becomes 4 ending today.
    if (yesterdayRow) {
        yesterdayRow->Streak += 1;
        yesterdayRow->CurrentDate = today;
        SQLiteDefault::db()->Update(*yesterdayRow);
        return;
    }
    TableSessionStreak row;
    row.Streak = 1;
    row.StartedDate = today;
    row.CurrentDate = today;
    SQLiteDefault::db()->Insert(row);
}

void ExamSessionTracker::TrackSession()
{
    TableSession row = TableSession::Read(PeriodType::Daily, NServerTime::GetServerDateTime());
    row.Session += 1;
    // An Id of 0 is taken as a row that is not in the table yet.
    if (row.Id == 0) {
        SQLiteDefault::db()->Insert(row);
    } else {
        SQLiteDefault::db()->Update(row);
    }
}
