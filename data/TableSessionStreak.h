#pragma once

#include "data/DateTime.h"
#include "data/SQLiteTable.h"

// A row of "SessionStreakTable": one run of consecutive days with sessions.
class TableSessionStreak {
public:
    int Streak = 0;
    DateTime StartedDate;
    DateTime CurrentDate;

    static const SQLiteTable<TableSessionStreak>& Layout();
};
