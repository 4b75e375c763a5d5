#pragma once

class RenderDevice;

// Draws every root canvas of the loaded scenes onto a device, in drawing order.
class UiRenderer {
public:
    // Only draws: the caller begins and ends the device's frame.
    static void Draw(RenderDevice& device);
};
