#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/EdgeSmoothing.h"

namespace {

constexpr Color32 OPAQUE{10, 20, 30, 255};

Vertex At(float x, float y) { return {{x, y}, OPAQUE, {x / 100, y / 100}}; }

} // namespace

TEST(EdgeSmoothingTest, OnlyTheOutlineGetsATransparentFringeOutside)
{
    std::vector<Vertex> v{At(0, 0), At(10, 0), At(10, 10), At(0, 10)};
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
    EdgeSmoothing::Apply(v, indices);

    // Four outline edges, not the shared diagonal: one outer vertex per corner, two triangles per edge.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(indices.size(), 6u + 4 * 6);
    for (std::size_t i = 4; i < v.size(); ++i) {
        EXPECT_EQ(v[i].color.a, 0);
        Vector2 p = v[i].position;
        EXPECT_TRUE(p.x < 0 || p.x > 10 || p.y < 0 || p.y > 10) << "fringe vertex inside the shape";
        float fromCentre = std::hypot(p.x - 5, p.y - 5);
        EXPECT_NEAR(fromCentre, std::hypot(5.0f, 5.0f) + EdgeSmoothing::FRINGE_WIDTH, 0.01f);
    }
}

TEST(EdgeSmoothingTest, ARingClosedWithCopiedVerticesHasNoFringeAcrossItsSeam)
{
    // A square band: inner and outer corner pairs, then copies of the first pair to close it.
    const float inner[4][2] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    const float outer[4][2] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    std::vector<Vertex> v;
    for (int k = 0; k < 4; ++k) {
        v.push_back(At(inner[k][0], inner[k][1]));
        v.push_back(At(outer[k][0], outer[k][1]));
    }
    v.push_back(v[0]);
    v.push_back(v[1]);
    std::vector<int> indices;
    for (int i = 0; i + 3 < static_cast<int>(v.size()); i += 2) {
        indices.insert(indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    }
    std::size_t before = indices.size();
    EdgeSmoothing::Apply(v, indices);

    // Four inner and four outer edges; the band's cross edges, the seam too, are shared.
    EXPECT_EQ(indices.size() - before, 8u * 6);
    for (std::size_t i = 10; i < v.size(); ++i) {
        Vector2 p = v[i].position;
        bool insideHole = p.x > 10 && p.x < 20 && p.y > 10 && p.y < 20;
        bool outsideBand = p.x < 0 || p.x > 30 || p.y < 0 || p.y > 30;
        EXPECT_TRUE(insideHole || outsideBand) << p.x << ", " << p.y;
    }
}
