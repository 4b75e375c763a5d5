/*
 * Sends one analytics event for play again or for a share, named after the band of the session's
 * percentage. Both senders use Band, which yields no name for NaN, and then nothing is sent.
 */
#include "session/ResultAnal.h"

#include <cmath>

#include "online/Analytics.h"

namespace {

constexpr double PERFECT = 100;
constexpr double PERFECT_TOLERANCE = 0.01;
constexpr double PASS = 50;

template <typename T>
const char* Band(T x, const char* perfect, const char* pass, const char* fail)
{
    // Tested first, since 100 would also count as a pass. 99.995 is perfect, 99.5 and 50 pass,
    // 49.9 fails.
    if (std::abs(x - static_cast<T>(PERFECT)) < static_cast<T>(PERFECT_TOLERANCE)) {
        return perfect;
    }
    if (x >= static_cast<T>(PASS)) {
        return pass;
    }
    if (x < static_cast<T>(PASS)) {
        return fail;
    }
    return nullptr; // not a number
}

} // namespace

void ResultAnal::SendPlay() const
{
    const double x = examScore.Percentage();
    if (const char* name = Band(x, "tryAgain_resultPerfect", "tryAgain_resultPass", "tryAgain_resultFail")) {
        Analytics::SendEvent(name);
    }
}

void ResultAnal::SendShare() const
{
    const float x = examScore.Percentage();
    if (const char* name = Band(x, "share_resultPerfect", "share_resultPass", "share_resultFall")) {
        Analytics::SendEvent(name);
    }
}
