#pragma once

#include "platform/core/Color.h"

class RenderDevice;

// Draws every root canvas of the loaded scenes onto a device, in drawing order.
class UiRenderer {
public:
    // What shows where no graphic covers the window.
    static constexpr Color BACKGROUND = Color::FromBytes(245, 246, 248);

    // Only draws: the caller begins and ends the device's frame.
    static void Draw(RenderDevice& device);
};
