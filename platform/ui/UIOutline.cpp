#include "platform/ui/UIOutline.h"

#include <algorithm>

#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"

const Texture& UIOutline::mainTexture() const { return m_Texture ? m_Texture : Texture::White(); }

void UIOutline::ClampSettings()
{
    _outlineWidth = std::clamp(_outlineWidth, 0.0f, 500.0f);
    _cornerRadius = std::clamp(_cornerRadius, 0.0f, 500.0f);
    _cornerSegments = std::clamp(_cornerSegments, 1, 20);
    _mappingBias = std::clamp(_mappingBias, 0.0f, 1.0f);
}

UIOutline::BuildKey UIOutline::CurrentKey() const
{
    const RectTransform* t = Transform();
    return {
        t->RectMin(), t->Size(), _outlineWidth, _cornerRadius, _cornerSegments, _mappingBias, _fillCenter, GetColor()};
}

void UIOutline::Rebuild()
{
    const BuildKey key = CurrentKey();
    if (_hasBuilt && key == _built) {
        return;
    }
    // The band lies inside the rectangle, its outer edge on the rounded border that a fill
    // of the same radius has, so an outlined box is as large as a filled one beside it.
    const float half = std::max(0.0f, std::min(key.size.x, key.size.y) / 2);
    const float band = std::min(_outlineWidth, half);
    const float radius = std::max(0.0f, std::min(_cornerRadius, half) - band);
    RoundedOutlineMesh::Build({band, radius, _cornerSegments, _mappingBias, _fillCenter}, key.rectMin.x + band,
        key.rectMin.y + band, key.size.x - 2 * band, key.size.y - 2 * band, _verts, _indices);
    _built = key;
    _hasBuilt = true;
    ++_buildCount;
}

const std::vector<RoundedOutlineMesh::Point>& UIOutline::Points()
{
    Rebuild();
    return _verts;
}

void UIOutline::Draw(GraphicDrawContext& context)
{
    Rebuild();
    const Affine2 toScreen = Transform()->LocalToScreen();
    const Color32 color = DrawColor(context.alpha).ToColor32();
    // The mesh's v grows upward while the device's texture rows run downward. v is kept
    // on the centres of the first and last rows: the fill's triangles all lie on v 0, and
    // a coordinate on the picture's very edge samples nothing.
    const float rows = m_Texture ? static_cast<float>(m_Texture.Height()) : 1.0f;
    const float edge = 0.5f / rows;
    _screenVerts.clear();
    for (const auto& p : _verts) {
        _screenVerts.push_back({toScreen.Apply({p.x, p.y}), color, {p.u, edge + (1 - p.v) * (1 - 2 * edge)}});
    }
    // Without a texture the plain white one applies, which is the vertex colour alone.
    context.device.DrawGeometry(m_Texture ? m_Texture : Texture(), _screenVerts, _indices);
}
