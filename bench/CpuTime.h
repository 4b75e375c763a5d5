#pragma once

#include <ctime>

// Processor time in seconds, for costs that must not count what else the machine runs.
class CpuTime {
public:
    static double Process() { return Read(CLOCK_PROCESS_CPUTIME_ID); }
    // The calling thread's own time: a frame's cost on the main thread.
    static double Thread() { return Read(CLOCK_THREAD_CPUTIME_ID); }

private:
    static double Read(clockid_t clock)
    {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};
