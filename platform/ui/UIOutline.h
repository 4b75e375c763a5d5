#pragma once

#include <vector>

#include "platform/render/Texture.h"
#include "platform/render/Vertex.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RoundedOutlineMesh.h"

// A ring with rounded corners along the inside of the rectangle, optionally filled: the
// outlined boxes and buttons of the interface. It builds its own mesh, and builds it again only
// when the rectangle's size, a setting or the colour has changed.
class UIOutline : public Graphic {
public:
    Texture m_Texture;
    float _outlineWidth = 100;
    float _cornerRadius = 50;
    int _cornerSegments = 1;
    float _mappingBias = 0.5f;
    bool _fillCenter = false;

    // The band's texture, or the plain white one.
    const Texture& mainTexture() const;

    // The mesh in the rectangle's own space (y up), built afresh when anything it
    // depends on has changed; the drawing maps it to the window.
    const std::vector<RoundedOutlineMesh::Point>& Points();
    // How many times the mesh has been built; a build happens only after a change.
    int BuildCount() const { return _buildCount; }

    // Editor ranges: widths and radii 0 to 500, segments 1 to 20, bias 0 to 1.
    void ClampSettings();

    void Draw(GraphicDrawContext& context) override;

private:
    void Rebuild();

    struct BuildKey {
        Vector2 rectMin;
        Vector2 size;
        float outlineWidth = -1;
        float cornerRadius = -1;
        int cornerSegments = -1;
        float mappingBias = -1;
        bool fillCenter = false;
        Color color;
        bool operator==(const BuildKey&) const = default;
    };
    BuildKey CurrentKey() const;

    BuildKey _built;
    bool _hasBuilt = false;
    int _buildCount = 0;
    std::vector<RoundedOutlineMesh::Point> _verts;
    std::vector<int> _indices;
    std::vector<Vertex> _screenVerts;
};
