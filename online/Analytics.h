#pragma once

#include <string>

// The one way the game reports what the player does: named events without
// parameters, handed to the cloud kit's analytics. Sending keeps no state, and its
// outcome is not looked at. Callable from any thread.
class Analytics {
public:
    // The prefix of the once-flags of SendReachN.
    static inline const std::string KEY_REACH_N_LEVEL = "reach_level_n";

    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    static void SendEvent(const std::string& eventName, const std::string& paramName, int paramValue);

    // "play_n{N}" with N the "nlevel" setting.
    static void SendPlayN();
    // "complete_try", "complete_challenge", "complete_ideal" at 5, 10 and 20 sessions on
    // the last known server day, each once per local date.
    static void SendCompleteDaily();
    // "complete_{n}" while the all-time session count is a milestone.
    static void SendCompleteTotal();
    // "reach_n{N}" once per N.
    static void SendReachN();
};
