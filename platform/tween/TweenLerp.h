#pragma once

#include <cmath>
#include <type_traits>

#include "platform/core/Color.h"
#include "platform/scene/Vector3.h"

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

// The engine's vectors and colours carry no sums of their own; they are here so that
// every tween of them sees the same rule.
template <>
struct TweenLerp<Vector3> {
    static Vector3 Lerp(const Vector3& from, const Vector3& to, double progress)
    {
        const auto p = static_cast<float>(progress);
        return {from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p, from.z + (to.z - from.z) * p};
    }
};

template <>
struct TweenLerp<Color> {
    static Color Lerp(const Color& from, const Color& to, double progress)
    {
        const auto p = static_cast<float>(progress);
        return {from.r + (to.r - from.r) * p, from.g + (to.g - from.g) * p, from.b + (to.b - from.b) * p,
            from.a + (to.a - from.a) * p};
    }
};
