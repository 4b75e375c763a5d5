#pragma once

// How a looping tween begins its next loop.
enum class LoopType {
    Restart, // from the start again
    Yoyo, // every second loop runs backwards
};
