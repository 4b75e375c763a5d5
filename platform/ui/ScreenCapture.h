#pragma once

#include <filesystem>
#include <string>

class RenderDevice;

// Pictures of the interface as PNG files.
class ScreenCapture {
public:
    // Takes what this frame shows, once it is drawn, and writes it to a file of the
    // persistent data folder (or to an absolute path) from a worker, a few frames later.
    // The file appears whole or not at all, so whoever waits for it never reads half a
    // picture. Failures go to the log.
    static void CaptureScreenshot(const std::string& fileName);

    // The device that draws every frame (a window's, or a headless run's that draws its
    // frames), or null when frames are not drawn. Captures copy its frames instead of
    // drawing the interface again; without one they draw it on a device of their own.
    static void SetFrameDevice(RenderDevice* device);

    // Draws the interface on the device now and writes the picture.
    // Throws std::runtime_error naming the file when it cannot be written.
    static void Write(RenderDevice& device, const std::filesystem::path& file);
};
