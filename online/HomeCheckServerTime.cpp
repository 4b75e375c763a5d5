/*
 * Launches the check and drops its task, so starting never waits.
 */
#include "online/HomeCheckServerTime.h"

#include "online/NServerTime.h"

void HomeCheckServerTime::Start() { NServerTime::CheckServerTime().Forget(); }
