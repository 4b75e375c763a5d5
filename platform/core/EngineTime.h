#pragma once

#include <cstdint>

// The engine's clock as the game sees it: fixed for the length of a frame.
class EngineTime {
public:
    // Two engine times closer than this are one instant: a virtual clock's frame times
    // are exact, but sums of intervals and delays may not be.
    static constexpr double EPSILON = 1e-9;

    // Seconds since the first frame, at the start of the current frame.
    static double Time();
    static double DeltaTime();
    static std::int64_t FrameCount();

    // Set by the frame loop only.
    static void BeginFrame(double time);
    static void Reset();
};
