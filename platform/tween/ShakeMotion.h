#pragma once

#include <array>
#include <random>
#include <vector>

// The path of a shake: offsets from the origin that swing to and fro, each roughly
// opposite the last, and fade towards the end. It starts and ends at the origin.
class ShakeMotion {
public:
    using Offset = std::array<double, 3>;

    // `strength`: the largest swing on each axis (0 keeps an axis still).
    // `vibrato`: swings per second. `randomness`: in degrees (0 to 180), how far a
    // swing may turn away from straight back. `fadeOut`: swings shrink to nothing.
    ShakeMotion(Offset strength, double duration, int vibrato, double randomness, bool fadeOut, std::mt19937& random);

    // The offset at this progress through the shake (0 to 1).
    Offset At(double progress) const;
    const std::vector<Offset>& Points() const { return _points; }

private:
    std::vector<Offset> _points;
};
