#pragma once

#include <string>

#include "data/SessionLevel.h"

// The daily session goal: the band of today's count, its cheer and its target.
class Session {
public:
    static SessionLevel GetDailySessionLevel(int currentSession);
    // The band's cheer in the current interface language; empty for any other value.
    static std::string GetDailySessionLocalization(SessionLevel level);
    // "5", "10", "20" or "20+"; "-1" for any other value.
    static std::string GetDailySessionTotal(SessionLevel level);
    // The cheer, the count and the target: "Let's go! 3 / 5".
    static std::string GetDailySessionGoalText(int currentSession);
};
