/*
 * Maps SessionTable to records and reads the session count of a day, a week or all time. Read
 * sends the period to one of three readers: the daily one looks up a stored row, while the other
 * two wrap a total from the database in a new record.
 */
#include "data/TableSession.h"

#include "data/DateTimeExtensions.h"
#include "data/SQLiteDefault.h"

const SQLiteTable<TableSession>& TableSession::Layout()
{
    static const SQLiteTable<TableSession> table{"SessionTable",
        {
            MakeColumn("Id", &TableSession::Id, SQLITE_COLUMN_PRIMARY_KEY | SQLITE_COLUMN_AUTO_INCREMENT),
            MakeColumn("Session", &TableSession::Session),
            MakeColumn("CreatedAtDate", &TableSession::CreatedAtDate),
        }};
    return table;
}

TableSession TableSession::Read(PeriodType periodType, const DateTime& dateTime)
{
    std::optional<TableSession> found;
    switch (periodType) {
    case PeriodType::Daily: found = ReadDaily(dateTime); break;
    case PeriodType::Weekly: found = ReadWeekly(dateTime); break;
    case PeriodType::AllTime: found = ReadAll(); break;
    }
    if (found) {
        return *found;
    }
    // Of the three periods only a day without a row gets here, since the weekly and all-time
    // readers return a record even for a total of 0.
    TableSession fresh;
    fresh.CreatedAtDate = dateTime.Date();
    return fresh;
}

std::optional<TableSession> TableSession::ReadDaily(const DateTime& dateTime)
{
    return SQLiteDefault::db()->FindFirst<TableSession>({{"CreatedAtDate", dateTime.Date()}});
}

// The sum is taken in the database: the same figure as adding up every row.
TableSession TableSession::ReadWeekly(const DateTime& dateTime)
{
    auto first = DateTimeExtensions::GetStartDateOfTheWeek(dateTime, DayOfWeek::Monday);
    // The range includes both ends, so the last day's rows count towards the sum.
    auto last = DateTimeExtensions::GetEndDateOfTheWeek(dateTime, DayOfWeek::Monday).Date();
    TableSession sum;
    sum.Session = static_cast<int>(SQLiteDefault::db()->ExecuteScalar(
        "SELECT sum(Session) FROM SessionTable WHERE CreatedAtDate>=? AND CreatedAtDate<=?", {first, last}));
    return sum;
}

// The store keeps this sum beside the rows, so it is one row's read however long the history.
TableSession TableSession::ReadAll()
{
    TableSession sum;
    // This total comes from SessionTotalTable, not from the rows of SessionTable, so it is only as
    // current as that table.
    sum.Session = static_cast<int>(SQLiteDefault::db()->ExecuteScalar(READ_ALL_SQL));
    return sum;
}
