/*
 * Works out a shake as a chain of offsets and reads it back by progress. The constructor draws all
 * its random numbers up front, so At is a plain lookup that gives the same offset for the same
 * progress. The chain begins and ends at zero, with one point per swing between.
 */
#include "platform/tween/ShakeMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Offset = ShakeMotion::Offset;

double Dot(const Offset& a, const Offset& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Length(const Offset& a) { return std::sqrt(Dot(a, a)); }

// A random unit vector on the axes that are allowed to move.
Offset RandomDirection(const Offset& mask, std::mt19937& random)
{
    // Normal draws scaled to length 1 favour no direction. The mask must leave at least one axis
    // free, or the loop never ends.
    std::normal_distribution<double> normal;
    for (;;) {
        Offset d{};
        for (int i = 0; i < 3; ++i) {
            d[i] = mask[i] != 0 ? normal(random) : 0;
        }
        const double length = Length(d);
        if (length > 1e-9) {
            for (auto& c : d) {
                c /= length;
            }
            return d;
        }
    }
}

} // namespace

ShakeMotion::ShakeMotion(
    Offset strength, double duration, int vibrato, double randomness, bool fadeOut, std::mt19937& random)
{
    // Vibrato counts swings per second: 10 over 0.5 s makes 5. There is at least one swing.
    const int swings = std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0, duration))));
    const double maxTurn = std::clamp(randomness, 0.0, 180.0) * std::numbers::pi / 180;
    Offset mask{};
    int moving = 0;
    for (int i = 0; i < 3; ++i) {
        mask[i] = strength[i] != 0 ? 1 : 0;
        moving += strength[i] != 0 ? 1 : 0;
    }

    _points.push_back({0, 0, 0});
    if (moving > 0) {
        std::uniform_real_distribution<double> turn(-maxTurn, maxTurn);
        Offset direction = RandomDirection(mask, random);
        for (int i = 0; i < swings; ++i) {
            if (i > 0) {
                // Turn the way back by up to `randomness`, about a random axis across it.
                const double angle = turn(random);
                Offset back{-direction[0], -direction[1], -direction[2]};
                Offset across{};
                if (moving > 1) {
                    across = RandomDirection(mask, random);
                    // Removing the part along the way back leaves a vector at right angles to it,
                    // so the turn below keeps length 1.
                    const double along = Dot(across, back);
                    for (int c = 0; c < 3; ++c) {
                        across[c] -= along * back[c];
                    }
                    const double length = Length(across);
                    for (auto& c : across) {
                        c = length > 1e-9 ? c / length : 0;
                    }
                }
                // On a single axis the turn can only shorten the swing.
                for (int c = 0; c < 3; ++c) {
                    // An angle of 0 swings straight back; 60 degrees goes 0.5 back and 0.87
                    // across.
                    direction[c] = back[c] * std::cos(angle) + across[c] * std::sin(angle);
                }
            }
            // Five fading swings have strengths 1, 0.8, 0.6, 0.4 and 0.2.
            const double fade = fadeOut ? static_cast<double>(swings - i) / swings : 1.0;
            Offset point{};
            for (int c = 0; c < 3; ++c) {
                point[c] = direction[c] * strength[c] * fade;
            }
            _points.push_back(point);
            // A shortened one-axis swing keeps its sign for the next turn.
            if (moving == 1) {
                // Restoring length 1 stops the cosines of successive turns from multiplying.
                for (auto& c : direction) {
                    c = c > 0 ? 1 : (c < 0 ? -1 : 0);
                }
            }
        }
    }
    _points.push_back({0, 0, 0});
}

ShakeMotion::Offset ShakeMotion::At(double progress) const
{
    const int segments = static_cast<int>(_points.size()) - 1;
    if (progress <= 0 || progress >= 1 || segments <= 0) {
        return {0, 0, 0};
    }
    const double position = progress * segments;
    // With 5 swings there are 6 segments, so progress 0.25 is position 1.5, halfway from point 1
    // to point 2. The limit keeps index + 1 inside the list if rounding lifts the position to the
    // last point.
    const int index = std::min(static_cast<int>(position), segments - 1);
    const double f = position - index;
    const Offset& a = _points[index];
    const Offset& b = _points[index + 1];
    return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
}
