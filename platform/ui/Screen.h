#pragma once

#include "platform/core/RectF.h"

// The drawing area in pixels and its safe area. The safe area is measured from the
// lower-left corner, as phones report it; on a desktop it is the whole window.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

    static RectF SafeArea();
    // A device with notches or system bars sets this; the default follows the size.
    static void SetSafeArea(const RectF& area);
    static void ClearSafeArea();
};
