/*
 * Gives the base countdown the server's weekly refresh as its target.
 */
#include "online/ScoreTimerWeekly.h"

#include "online/NServerTime.h"

DateTime ScoreTimerWeekly::TargetInstant() const { return NServerTime::GetServerRefreshWeekly(); }
