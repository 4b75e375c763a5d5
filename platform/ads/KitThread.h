#pragma once

#include <cstddef>
#include <functional>

// The thread on which the ads and consent kits answer, as a phone's kits do. Answers
// fall due on the engine clock: each frame publishes its time, and the thread runs
// what has fallen due by then. On the virtual clock the frame waits until the thread
// has run everything due, so headless runs give the same order every time.
class KitThread {
public:
    // Runs `action` on the kit thread once `delaySeconds` of engine time have passed,
    // never in the frame that asked. A negative or infinite delay never runs it, as a
    // kit that never answers. Callable from any thread.
    static void Post(double delaySeconds, std::function<void()> action);

    // The engine time of the frame the kit thread last heard of.
    static double Now();
    static bool IsKitThread();

    // Puts the thread's step into the frame loop; posting from the main thread does so.
    static void Install();
};
