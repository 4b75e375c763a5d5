/*
 * Maps ScoreTable to records and finds the row with the highest Score of a day, a week or the
 * whole table. Read picks the query by period, and each query sorts by Score downwards and takes
 * one row.
 */
#include "data/TableScore.h"

#include "data/DateTimeExtensions.h"
#include "data/SQLiteDefault.h"

const SQLiteTable<TableScore>& TableScore::Layout()
{
    using T = TableScore;
    // Built on the first call and shared by reference afterwards; the language makes this first
    // construction thread-safe.
    static const SQLiteTable<TableScore> table{"ScoreTable",
        {
            MakeColumn("Id", &T::Id, SQLITE_COLUMN_PRIMARY_KEY | SQLITE_COLUMN_AUTO_INCREMENT),
            MakeColumn("Score", &T::Score),
            MakeColumn("Percentage", &T::Percentage),
            MakeColumn("Sound", &T::Sound),
            MakeColumn("SoundCorrect", &T::SoundCorrect),
            MakeColumn("SoundMiss", &T::SoundMiss),
            MakeColumn("SoundTotal", &T::SoundTotal),
            MakeColumn("SoundPercentage", &T::SoundPercentage),
            MakeColumn("Position", &T::Position),
            MakeColumn("PositionCorrect", &T::PositionCorrect),
            MakeColumn("PositionMiss", &T::PositionMiss),
            MakeColumn("PositionTotal", &T::PositionTotal),
            MakeColumn("PositionPercentage", &T::PositionPercentage),
            MakeColumn("NLevel", &T::NLevel),
            MakeColumn("Duration", &T::Duration),
            MakeColumn("Interval", &T::Interval),
            MakeColumn("CreatedAtDate", &T::CreatedAtDate),
            MakeColumn("CreatedAtDateTime", &T::CreatedAtDateTime),
        }};
    return table;
}

std::optional<TableScore> TableScore::Read(PeriodType periodType, const DateTime& dateTime)
{
    switch (periodType) {
    case PeriodType::Daily: return ReadHighestDailyScore(dateTime);
    case PeriodType::Weekly: return ReadHighestWeeklyScore(dateTime);
    case PeriodType::AllTime: return ReadHighestAllScore();
    }
    // Reached only by a value outside the three cases, which then reads as a period without a
    // score.
    return std::nullopt;
}

// Only the first row of the ordered result is used, so the database is asked for
// that one alone instead of sorting the whole table into memory.
std::optional<TableScore> TableScore::ReadHighestDailyScore(const DateTime& dateTime)
{
    // The column is compared for equality, so the time of day has to be dropped first or a row of
    // the same day would not match.
    return SQLiteDefault::db()->QueryFirst<TableScore>(
        "SELECT * FROM ScoreTable WHERE CreatedAtDate=? ORDER BY Score DESC LIMIT 1", {dateTime.Date()});
}

std::optional<TableScore> TableScore::ReadHighestWeeklyScore(const DateTime& dateTime)
{
    // Monday is passed to both helpers so that the two bounds belong to the same week. The
    // comparison includes both ends, and the upper one is cut to its date.
    auto first = DateTimeExtensions::GetStartDateOfTheWeek(dateTime, DayOfWeek::Monday);
    auto last = DateTimeExtensions::GetEndDateOfTheWeek(dateTime, DayOfWeek::Monday).Date();
    return SQLiteDefault::db()->QueryFirst<TableScore>(
        "SELECT * FROM ScoreTable WHERE CreatedAtDate>=? AND CreatedAtDate<=? ORDER BY Score DESC LIMIT 1",
        {first, last});
}

std::optional<TableScore> TableScore::ReadHighestAllScore()
{
    // Score is the only sort key, so which of several equal best rows comes back is left to
    // SQLite.
    return SQLiteDefault::db()->QueryFirst<TableScore>("SELECT * FROM ScoreTable ORDER BY Score DESC LIMIT 1");
}
