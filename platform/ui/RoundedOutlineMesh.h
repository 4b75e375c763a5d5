#pragma once

#include <vector>

// The geometry of a rounded ring around a rectangle, in the rectangle's own space (y up).
// The band's texture coordinate u runs once around the ring, clockwise from the bottom of
// the lower-left arc; v is 0 on the inner edge and 1 on the outer edge.
class RoundedOutlineMesh {
public:
    struct Settings {
        float outlineWidth = 100;
        float cornerRadius = 50;
        int cornerSegments = 1;
        float mappingBias = 0.5f;
        bool fillCenter = false;
    };

    struct Point {
        float x = 0;
        float y = 0;
        float u = 0;
        float v = 0;
    };

    // Replaces the contents of both lists; their storage is kept between builds.
    // (x, y) is the lower-left corner of the rectangle.
    static void Build(const Settings& settings, float x, float y, float width, float height, std::vector<Point>& points,
        std::vector<int>& indices);
};
