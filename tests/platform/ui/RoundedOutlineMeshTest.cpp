#include "platform/ui/RoundedOutlineMesh.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

using Point = RoundedOutlineMesh::Point;

struct Mesh {
    std::vector<Point> points;
    std::vector<int> indices;
};

Mesh Build(RoundedOutlineMesh::Settings s, float w, float h, float x = 0, float y = 0)
{
    Mesh m;
    RoundedOutlineMesh::Build(s, x, y, w, h, m.points, m.indices);
    return m;
}

// Twice the signed area, positive for counter-clockwise triangles in y-up space.
float Area2(const Point& a, const Point& b, const Point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

float TotalArea(const Mesh& m, std::size_t firstTriangle, std::size_t everyNth, std::size_t count)
{
    float sum = 0;
    const std::size_t triangles = m.indices.size() / 3;
    for (std::size_t t = firstTriangle; t < triangles; t += everyNth) {
        for (std::size_t k = 0; k < count && t + k < triangles; ++k) {
            const int* i = &m.indices[(t + k) * 3];
            sum += std::abs(Area2(m.points[i[0]], m.points[i[1]], m.points[i[2]])) / 2;
        }
    }
    return sum;
}

} // namespace

TEST(RoundedOutlineMeshTest, CountsFollowTheSegmentsAndTheFill)
{
    struct Case {
        int segments;
        bool fill;
        std::size_t vertices;
        std::size_t triangles;
    };
    for (const Case& c : {Case{1, false, 18, 16}, Case{1, true, 27, 32}, Case{4, false, 42, 40}, Case{4, true, 63, 80},
             Case{20, false, 170, 168}, Case{20, true, 255, 336}}) {
        SCOPED_TRACE(testing::Message() << "segments " << c.segments << " fill " << c.fill);
        Mesh m = Build({.cornerSegments = c.segments, .fillCenter = c.fill}, 300, 200);
        EXPECT_EQ(m.points.size(), c.vertices);
        ASSERT_EQ(m.indices.size(), c.triangles * 3);
        for (int i : m.indices) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, static_cast<int>(m.points.size()));
        }
    }
}

TEST(RoundedOutlineMeshTest, RadiusIsCutToHalfTheShorterSide)
{
    // 200 x 100 with radius 50 already has half circles at the ends; 80 gives the same ring.
    for (float radius : {50.0f, 80.0f}) {
        Mesh m = Build({.outlineWidth = 10, .cornerRadius = radius, .cornerSegments = 2}, 200, 100);
        // Start of the lower-left arc: its bottom point, one radius right of the corner.
        EXPECT_FLOAT_EQ(m.points[0].x, 50);
        EXPECT_FLOAT_EQ(m.points[0].y, 0);
        EXPECT_FLOAT_EQ(m.points[1].y, -10);
        // End of the lower-left arc is its left point; the left side has no length, so the
        // upper-left arc starts at the same point.
        EXPECT_NEAR(m.points[4].x, 0, 1e-4);
        EXPECT_NEAR(m.points[4].y, 50, 1e-4);
        EXPECT_NEAR(m.points[6].x, 0, 1e-4);
        EXPECT_NEAR(m.points[6].y, 50, 1e-4);
        EXPECT_FLOAT_EQ(m.points[4].u, m.points[6].u);
        // Top of the upper-left arc, then (after the top side of 100) the top of the upper-right.
        EXPECT_NEAR(m.points[10].x, 50, 1e-4);
        EXPECT_NEAR(m.points[10].y, 100, 1e-4);
        EXPECT_NEAR(m.points[12].x, 150, 1e-4);
        EXPECT_NEAR(m.points[12].y, 100, 1e-4);
    }
}

TEST(RoundedOutlineMeshTest, TextureRunsOnceAroundTheRing)
{
    // 300 x 200, r 50: sides 100 (left, right) and 200 (top, bottom); bias 0.5 of width 20
    // measures the arcs at radius 60.
    Mesh m = Build({.outlineWidth = 20, .cornerRadius = 50, .cornerSegments = 2, .mappingBias = 0.5f}, 300, 200);
    const float k = 2 * std::numbers::pi_v<float> * 60;
    const float total = 2 * 100 + 2 * 200 + k;
    const float arcStep = k / 4 / 2 / total;
    const float expected[] = {
        0,
        arcStep,
        2 * arcStep, // lower-left arc, then the left side follows
        2 * arcStep + 100 / total,
        3 * arcStep + 100 / total,
        4 * arcStep + 100 / total,
        4 * arcStep + 300 / total,
        5 * arcStep + 300 / total,
        6 * arcStep + 300 / total,
        6 * arcStep + 400 / total,
        7 * arcStep + 400 / total,
        8 * arcStep + 400 / total,
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(m.points[2 * i].u, expected[i], 1e-5);
        EXPECT_EQ(m.points[2 * i].u, m.points[2 * i + 1].u);
        EXPECT_EQ(m.points[2 * i].v, 0);
        EXPECT_EQ(m.points[2 * i + 1].v, 1);
    }
    // The closing pair repeats the first pair's positions at u 1.
    const Point& closeInner = m.points[m.points.size() - 2];
    const Point& closeOuter = m.points.back();
    EXPECT_EQ(closeInner.u, 1);
    EXPECT_EQ(closeInner.v, 0);
    EXPECT_EQ(closeOuter.u, 1);
    EXPECT_EQ(closeOuter.v, 1);
    EXPECT_EQ(closeInner.x, m.points[0].x);
    EXPECT_EQ(closeInner.y, m.points[0].y);
    EXPECT_EQ(closeOuter.x, m.points[1].x);
    EXPECT_EQ(closeOuter.y, m.points[1].y);
}

TEST(RoundedOutlineMeshTest, MappingBiasMovesWhereTheLengthIsMeasured)
{
    struct Case {
        float bias;
        float radius; // the radius at which the arcs are measured
    };
    // A negative bias counts as 0: the inner edge.
    for (const Case& c : {Case{-1, 50}, Case{0, 50}, Case{1, 70}}) {
        SCOPED_TRACE(c.bias);
        Mesh m = Build({.outlineWidth = 20, .cornerRadius = 50, .cornerSegments = 1, .mappingBias = c.bias}, 300, 200);
        const float k = 2 * std::numbers::pi_v<float> * c.radius;
        EXPECT_NEAR(m.points[2].u, k / 4 / (600 + k), 1e-6);
    }
}

TEST(RoundedOutlineMeshTest, FillAddsACentreVertexPerStepAndCoversTheInside)
{
    Mesh m = Build({.outlineWidth = 0, .cornerRadius = 30, .cornerSegments = 20, .fillCenter = true}, 300, 200, 10, 20);
    for (std::size_t i = 2; i < m.points.size(); i += 3) {
        EXPECT_FLOAT_EQ(m.points[i].x, 160);
        EXPECT_FLOAT_EQ(m.points[i].y, 120);
    }
    EXPECT_EQ(m.points.back().u, 1);
    EXPECT_EQ(m.points.back().v, 1);
    // Width 0: the band has no area, while the fan still covers the rounded rectangle.
    EXPECT_NEAR(TotalArea(m, 0, 4, 2), 0, 1e-3);
    const float rounded = 300 * 200 - (4 - std::numbers::pi_v<float>)*30 * 30;
    EXPECT_NEAR(TotalArea(m, 2, 4, 2), rounded, rounded * 0.002);
}

TEST(RoundedOutlineMeshTest, BandCoversTheRingBetweenBothEdges)
{
    Mesh m = Build({.outlineWidth = 10, .cornerRadius = 20, .cornerSegments = 20}, 200, 100);
    const float pi = std::numbers::pi_v<float>;
    const float inner = 200 * 100 - (4 - pi) * 20 * 20;
    const float outer = 220 * 120 - (4 - pi) * 30 * 30;
    EXPECT_NEAR(TotalArea(m, 0, 1, 1), outer - inner, (outer - inner) * 0.01);
}

TEST(RoundedOutlineMeshTest, RebuildReplacesTheMesh)
{
    Mesh m;
    RoundedOutlineMesh::Build({.cornerSegments = 3}, 0, 0, 300, 200, m.points, m.indices);
    const Mesh first = m;
    RoundedOutlineMesh::Build({.cornerSegments = 3}, 0, 0, 300, 200, m.points, m.indices);
    ASSERT_EQ(m.points.size(), first.points.size());
    EXPECT_EQ(m.indices, first.indices);
    RoundedOutlineMesh::Build({.cornerSegments = 1}, 0, 0, 300, 200, m.points, m.indices);
    EXPECT_EQ(m.points.size(), 18u);
}
