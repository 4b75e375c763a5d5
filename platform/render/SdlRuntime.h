#pragma once

// Starts the parts of SDL on first need, once each, and leaves them running until the
// process ends: textures and fonts may outlive any one window.
class SdlRuntime {
public:
    // Each throws std::runtime_error with SDL's reason when the part cannot start.
    static void EnsureVideo();
    static void EnsureImage();
    static void EnsureFonts();
};
