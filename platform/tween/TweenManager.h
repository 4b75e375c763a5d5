#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

class TweenBody;

// Runs every standalone tween once per frame, in the frame loop's tween phase, on the
// engine clock. A tween made during a frame first moves in the next one, so its time
// counts from the frame it was made in.
class TweenManager {
public:
    // Takes a new tween and makes sure the manager is hooked into the frame loop.
    static void Add(std::shared_ptr<TweenBody> tween);
    // Moves every running tween on by this many seconds.
    static void Update(double deltaTime);

    // Ends every tween (and every tween inside a sequence) of this target; with
    // `complete` each first jumps to its end. Returns how many ended.
    static int Kill(const void* target, bool complete = false);
    // Standalone tweens and sequences still running or waiting.
    static std::size_t Count();

    // The randomness of shakes; tests seed it to get the same motion every run.
    static std::mt19937& Random();
    static void SetRandomSeed(std::uint32_t seed);

    // For tests: drop every tween without running its callbacks.
    static void Clear();
};
