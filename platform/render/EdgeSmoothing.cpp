/*
 * Finds the outline of a triangle mesh and surrounds it with quads that fade to transparent. Apply
 * first maps vertices that share a position to the first of them, then counts how many triangles
 * use each edge; an edge used once lies on the outline. Each such edge adds its outward normal to
 * both ends, each outline vertex gets one transparent copy pushed out along its summed normal, and
 * two triangles join each edge to its copies. Existing vertices and indices keep their places, as
 * new ones are appended.
 */
#include "platform/render/EdgeSmoothing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

struct EdgeUse {
    int count = 0;
    int from = 0;
    int to = 0;
    int opposite = 0;
};

std::uint64_t EdgeKey(int a, int b)
{
    // The smaller index goes in the high half, so both directions of an edge share a key: (7, 3)
    // and (3, 7) both give 3 << 32 | 7.
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b));
}

Vector2 Normalised(Vector2 v)
{
    float length = std::hypot(v.x, v.y);
    return length > 1e-6f ? Vector2{v.x / length, v.y / length} : Vector2{};
}

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

} // namespace

void EdgeSmoothing::Apply(std::vector<Vertex>& vertices, std::vector<int>& indices, float width)
{
    // Meshes repeat a vertex to change its texture coordinate (where a ring closes); such
    // copies are one point of the outline, so edges are matched by position.
    std::vector<int> same(vertices.size());
    std::unordered_map<std::uint64_t, int> firstAt;
    firstAt.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        std::uint32_t x, y;
        std::memcpy(&x, &vertices[i].position.x, 4);
        std::memcpy(&y, &vertices[i].position.y, 4);
        same[i] = firstAt.emplace((static_cast<std::uint64_t>(x) << 32) | y, static_cast<int>(i)).first->second;
    }

    std::unordered_map<std::uint64_t, EdgeUse> edges;
    std::size_t triangles = indices.size() / 3;
    edges.reserve(triangles * 3);
    for (std::size_t t = 0; t < triangles; ++t) {
        const int* tri = &indices[t * 3];
        for (int k = 0; k < 3; ++k) {
            int a = same[tri[k]], b = same[tri[(k + 1) % 3]], c = same[tri[(k + 2) % 3]];
            if (a == b) {
                // Corners at one position leave no edge between them.
                continue;
            }
            EdgeUse& use = edges[EdgeKey(a, b)];
            // Only the first use is recorded, since the ends and third corner matter only for
            // edges not used again.
            if (use.count++ == 0) {
                use = {1, a, b, c};
            }
        }
    }

    struct Boundary {
        int from, to;
        Vector2 normal;
    };
    std::vector<Boundary> boundary;
    boundary.reserve(edges.size());
    std::unordered_map<int, Vector2> vertexNormals;
    for (const auto& [key, use] : edges) {
        if (use.count != 1) {
            continue;
        }
        Vector2 a = vertices[use.from].position, b = vertices[use.to].position;
        Vector2 along = b - a;
        // A quarter turn of the edge: along (2, 0) gives the unit normal (0, -1).
        Vector2 normal = Normalised({along.y, -along.x});
        if (normal == Vector2{}) {
            continue;
        }
        // Outward is away from the triangle's third corner.
        if (Dot(normal, vertices[use.opposite].position - a) > 0) {
            normal = normal * -1.0f;
        }
        boundary.push_back({use.from, use.to, normal});
        vertexNormals[use.from] = vertexNormals[use.from] + normal;
        vertexNormals[use.to] = vertexNormals[use.to] + normal;
    }
    if (boundary.empty()) {
        return;
    }

    // One outer vertex per outline vertex, on the mitred normal, so neighbouring fringes meet.
    std::vector<int> outer(vertices.size());
    vertices.reserve(vertices.size() + vertexNormals.size());
    for (const auto& [index, sum] : vertexNormals) {
        // Normals (1, 0) and (0, 1) sum to (1, 1), so that corner moves by width along about
        // (0.71, 0.71).
        Vector2 n = Normalised(sum);
        Vertex v = vertices[index];
        v.position = v.position + n * width;
        v.color.a = 0;
        outer[index] = static_cast<int>(vertices.size());
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + boundary.size() * 6);
    for (const Boundary& e : boundary) {
        int a = e.from, b = e.to, oa = outer[a], ob = outer[b];
        indices.insert(indices.end(), {a, b, ob, a, ob, oa});
    }
}
