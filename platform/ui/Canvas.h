#pragma once

#include <vector>

#include "platform/core/RectF.h"
#include "platform/scene/Component.h"

// The root of an interface tree. A root canvas scales the 1080 x 1920 reference
// layout so that all of it fits the window, and stands centred in it: a window taller
// than 9:16 gives the layout more reference height, a wider one leaves the window's
// sides to the background. Canvases below another one are plain groups.
class Canvas : public Component {
public:
    using KindRoot = Canvas;
    Canvas() { AddKind(KindOf<Canvas>()); }

    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    bool IsRootCanvas() const;
    // Window pixels per reference unit.
    float ScaleFactor() const;
    static float ScaleFactorFor(int screenWidth, int screenHeight);

    // Root canvases draw in this order, lower first; equal orders in scene order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The rectangle a root canvas covers in window pixels, measured from the
    // lower-left corner as the safe area is.
    static RectF PixelRect();

    // Fits the root rectangle to the window.
    void ApplyScreen();
    // Every active top-level canvas (one with no canvas above it, at a scene root or
    // below plain objects), in drawing order, each fitted to the window.
    static std::vector<Canvas*> RootCanvases();

protected:
    void Awake() override;

private:
    int _sortingOrder = 0;
};
