#pragma once

#include <coroutine>
#include <cstddef>

// Owns a coroutine suspended on a step: it is resumed when the step finishes, and
// destroyed with its owner when the step is abandoned, so that nothing keeps it (and all
// it holds) alive for ever. Made, resumed and destroyed on the main thread only.
class SuspendedFrame {
public:
    explicit SuspendedFrame(std::coroutine_handle<> handle);
    SuspendedFrame(const SuspendedFrame&) = delete;
    SuspendedFrame& operator=(const SuspendedFrame&) = delete;
    ~SuspendedFrame();

    // Does nothing once the frame has been destroyed.
    void Resume();

    // Destroys every coroutine still suspended, as the program ends: a step waiting on
    // a timer or a kit that will never answer holds its routine, and the routine holds
    // the step's token in turn, so neither would ever be freed. What waits for them is
    // dropped unrun.
    static void DestroyAll();
    static std::size_t Count();

private:
    void Destroy();

    std::coroutine_handle<> _handle;
};
