#pragma once

#include <optional>

#include "data/DateTime.h"
#include "data/PeriodType.h"
#include "data/SQLiteTable.h"

// A row of "SessionTable": the sessions finished on one day.
class TableSession {
public:
    int Id = 0;
    int Session = 0;
    DateTime CreatedAtDate;

    static const SQLiteTable<TableSession>& Layout();

    // Never empty: a day without a row gives an unsaved record of 0 dated that day.
    static TableSession Read(PeriodType periodType, const DateTime& dateTime);
    static std::optional<TableSession> ReadDaily(const DateTime& dateTime);
    // Unsaved records holding the sum over the period; Id 0, dated the zero date.
    static TableSession ReadWeekly(const DateTime& dateTime);
    static TableSession ReadAll();
    // How ReadAll reads the all-time total: one row, none until the store has filled it.
    static constexpr const char* READ_ALL_SQL = "SELECT Session FROM SessionTotalTable";
};
