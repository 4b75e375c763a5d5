#pragma once

// The steps of one frame, in the order they run.
enum class FramePhase {
    Input, // window and script input
    Queue, // the main-thread queue (built in)
    Update, // components
    LateUpdate, // components that follow others
    Timers, // engine-clock timers and tasks waiting for a frame (built in)
    Tweens,
    Destroy, // deferred destruction
    Render,
    Count,
};
