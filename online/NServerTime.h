#pragma once

#include "data/DateTime.h"
#include "platform/core/Task.h"

// The last known server time and the instants at which the leaderboard's day and week
// roll over, kept in the key-value table as ticks.
class NServerTime {
public:
    // Asks the server for its time and applies the daily and weekly refresh it passed.
    // A failed read changes nothing stored.
    static Task<void> CheckServerTime();

    // Each defaults to the device's local midnight of today when its key has no row.
    static DateTime GetServerDateTime();
    static DateTime GetServerRefreshDaily();
    static DateTime GetServerRefreshWeekly();

    // The stored server time moved on by the engine time since it was written in this
    // process (since the engine's start when it was written by an earlier one), so a
    // countdown read at any moment agrees with one read earlier.
    static DateTime GetServerDateTimeNow();

    // Each ignores the minimum date and time.
    static void SetServerDateTime(const DateTime& dateTime);
    static void SetServerRefreshDaily(const DateTime& dateTime);
    static void SetServerRefreshWeekly(const DateTime& dateTime);
};
