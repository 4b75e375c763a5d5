#pragma once

#include <functional>
#include <memory>

#include "platform/core/FramePhase.h"
#include "platform/core/IClock.h"

// The main loop. Each frame: advance the clock, then every phase in order. Tests and
// headless runs use a virtual clock and call RunFrame themselves.
class FrameLoop {
public:
    static void SetClock(std::unique_ptr<IClock> clock);
    static void UseVirtualClock(double framesPerSecond = 60.0);
    static void UseRealClock();
    static IClock& Clock();

    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int id);
    // False once the hook was removed or the loop was reset.
    static bool HasHook(int id);

    // Runs `action` in the timer phase of the next frame (never the current one).
    static void OnNextFrame(std::function<void()> action);

    static void RunFrame();
    static void RunFrames(int count);
    // Runs frames until this much engine time has passed.
    static void RunFor(double seconds);
    // Runs frames until the condition holds; false when it never did within maxFrames.
    // Between frames it waits for worker results, so a virtual clock is not run ahead
    // while a background job is still busy.
    static bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000);
    // The window's loop: frames until a quit is requested, paced to 60 per second on
    // a real clock. While `unpaced` holds after a frame, the next one follows at once
    // (frames with nothing on screen yet); pacing counts from the first frame after.
    // Returns the exit code.
    static int Run(double maxSeconds = -1, const std::function<bool()>& unpaced = {});

    static void RequestQuit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();

    // For tests: forget hooks, timers and time.
    static void Reset();
};
