/*
 * Gives the base countdown the server's daily refresh as its target.
 */
#include "online/ScoreTimerDaily.h"

#include "online/NServerTime.h"

DateTime ScoreTimerDaily::TargetInstant() const { return NServerTime::GetServerRefreshDaily(); }
