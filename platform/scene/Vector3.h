#pragma once

// A 3-vector for scales and positions; the interface uses only x and y, z rides along.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr bool operator==(const Vector3&) const = default;
};
