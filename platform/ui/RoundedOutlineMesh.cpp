/*
 * Builds the triangles of a band around a rounded rectangle, with its middle filled on request. It
 * walks the four corner arcs and adds a column of points per step: inner, outer and, when filling,
 * the centre. The straight sides need no points of their own, since the last column of one arc and
 * the first of the next span them. Neighbouring columns are then joined by triangles.
 */
#include "platform/ui/RoundedOutlineMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

void RoundedOutlineMesh::Build(const Settings& settings, float x, float y, float width, float height,
    std::vector<Point>& points, std::vector<int>& indices)
{
    points.clear();
    indices.clear();

    // A segment count below one would divide by zero; the editor never allows it.
    const int segments = std::max(1, settings.cornerSegments);
    // The radius is at most half the shorter side: 50 on a 100x40 rectangle becomes 20, which
    // leaves sides of 0 and 60.
    const float r = std::min(settings.cornerRadius, std::min(width, height) / 2);
    const Point centre{x + width / 2, y + height / 2, 0, 0};

    // Arc centres in the order the ring visits them: lower-left, upper-left, upper-right, lower-right.
    const std::array<Point, 4> corners{{
        {x + r, y + r, 0, 0},
        {x + r, y + height - r, 0, 0},
        {x + width - r, y + height - r, 0, 0},
        {x + width - r, y + r, 0, 0},
    }};
    const float sideH = height - 2 * r;
    const float sideW = width - 2 * r;
    const std::array<float, 4> sideAfter{sideH, sideW, sideH, sideW};

    const float bias = std::max(0.0f, settings.mappingBias);
    // The bias picks the radius at which arc length is measured: 0 is the inner edge, 1 the outer.
    // Radius 50, width 100 and bias 0.5 measure at 100.
    const float circumference = 2 * std::numbers::pi_v<float> * (r + settings.outlineWidth * bias);
    const float total = 2 * sideH + 2 * sideW + circumference;
    // A ring of no length has nothing to map; keep u at 0 rather than divide by zero.
    const float scale = total > 0 ? 1 / total : 0;
    const float outer = r + settings.outlineWidth;

    float u = 0;
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j <= segments; ++j) {
            const float theta = std::numbers::pi_v<float> / 2 * (1 + k + static_cast<float>(j) / segments);
            const float dx = std::cos(theta);
            const float dy = -std::sin(theta);
            points.push_back({corners[k].x + r * dx, corners[k].y + r * dy, u, 0});
            points.push_back({corners[k].x + outer * dx, corners[k].y + outer * dy, u, 1});
            if (settings.fillCenter) {
                points.push_back({centre.x, centre.y, u, 0});
            }
            // The last column of an arc advances u by the side that follows, the others by one arc
            // segment.
            u += j == segments ? sideAfter[k] * scale : circumference / 4 / segments * scale;
        }
    }

    const int stride = settings.fillCenter ? 3 : 2;
    const Point firstInner = points[0];
    const Point firstOuter = points[1];
    // The first column is repeated with u at 1; joining back to column 0 would run u backwards
    // across the last side.
    points.push_back({firstInner.x, firstInner.y, 1, 0});
    points.push_back({firstOuter.x, firstOuter.y, 1, 1});
    if (settings.fillCenter) {
        points.push_back({centre.x, centre.y, 1, 1});
    }

    const int n = static_cast<int>(points.size());
    if (stride == 2) {
        // Each step joins two columns with two triangles. One segment per corner gives 9 columns,
        // 18 points and 48 indices.
        for (int i = 0; i < n - 2; i += 2) {
            indices.insert(indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
        }
    } else {
        for (int i = 0; i < n - 3; i += 3) {
            indices.insert(indices.end(), {i, i + 1, i + 4, i, i + 4, i + 3, i + 2, i, i + 3, i + 2, i + 3, i + 5});
        }
    }
}
