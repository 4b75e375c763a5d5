#pragma once

// The borders of a sliced (nine-patch) picture, in texture pixels from each edge.
// The corners keep their size, the edges stretch along one axis, the centre along both.
struct SliceBorder {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    constexpr bool operator==(const SliceBorder&) const = default;
};
