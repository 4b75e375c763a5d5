#pragma once

#include <cmath>
#include <type_traits>

// How a value of type T lies between two others. Numbers and types with + - and a
// scale by float work as they are; other types specialise this.
template <typename T>
struct TweenLerp {
    static T Lerp(const T& from, const T& to, double progress)
    {
        if constexpr (std::is_integral_v<T>) {
            // Counters step through whole numbers.
            const double value = static_cast<double>(from) + (static_cast<double>(to) - from) * progress;
            return static_cast<T>(std::llround(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(from + (to - from) * progress);
        } else {
            return from + (to - from) * static_cast<float>(progress);
        }
    }
};
