#pragma once

#include <span>
#include <vector>

#include "platform/render/Vertex.h"

// Triangles have hard, stair-stepped edges. This adds a thin fringe outside the outline of
// a mesh that fades from the edge's colour to transparent, so shapes look anti-aliased.
// Inner edges (shared by two triangles) get none, so a band or a fan stays seamless.
class EdgeSmoothing {
public:
    static constexpr float FRINGE_WIDTH = 1.0f;

    // Appends the fringe's vertices and triangles to the given copies of the mesh.
    static void Apply(std::vector<Vertex>& vertices, std::vector<int>& indices, float width = FRINGE_WIDTH);
};
