#pragma once

// Starts the parts of SDL on first need, once each, and leaves them running until the
// process ends: textures and fonts may outlive any one window.
class SdlRuntime {
public:
    // Each throws std::runtime_error with SDL's reason when the part cannot start.
    static void EnsureVideo();
    static void EnsureImage();
    static void EnsureFonts();
    // SDL shares one record per packed pixel format between all surfaces of every
    // thread; this makes the common ones once, for the whole process. Code of ours that
    // reads a surface's format record calls it first: the records are made under its
    // once-only start, which the thread checker sees, where SDL's own lock it cannot.
    static void HoldPixelFormats();
};
