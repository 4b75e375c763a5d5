/*
 * Maps the streak records to their table, keyed by StartedDate, so two runs cannot begin on the
 * same date.
 */
#include "data/TableSessionStreak.h"

const SQLiteTable<TableSessionStreak>& TableSessionStreak::Layout()
{
    static const SQLiteTable<TableSessionStreak> table{"SessionStreakTable",
        {
            MakeColumn("Streak", &TableSessionStreak::Streak),
            MakeColumn(
                "StartedDate", &TableSessionStreak::StartedDate, SQLITE_COLUMN_PRIMARY_KEY | SQLITE_COLUMN_UNIQUE),
            MakeColumn("CurrentDate", &TableSessionStreak::CurrentDate),
        }};
    return table;
}
