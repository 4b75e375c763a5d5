/*
 * Holds the frame clock that BeginFrame advances; the time alone is atomic, for reads from other
 * threads.
 */
#include "platform/core/EngineTime.h"

#include <atomic>

namespace {
// Read by the wall clock from any thread.
std::atomic<double> g_time = 0;
double g_delta = 0;
std::int64_t g_frames = 0;
bool g_started = false;
} // namespace

double EngineTime::Time() { return g_time.load(std::memory_order_relaxed); }
double EngineTime::DeltaTime() { return g_delta; }
std::int64_t EngineTime::FrameCount() { return g_frames; }

void EngineTime::BeginFrame(double time)
{
    // Taken before g_time is overwritten. The first frame has nothing to measure from, so its
    // delta is 0.
    g_delta = g_started ? time - g_time.load(std::memory_order_relaxed) : 0.0;
    g_time.store(time, std::memory_order_relaxed);
    if (g_started) {
        ++g_frames;
    }
    g_started = true;
}

void EngineTime::Reset()
{
    g_time.store(0, std::memory_order_relaxed);
    g_delta = 0;
    g_frames = 0;
    g_started = false;
}
