#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/InputEvent.h"
#include "platform/render/RenderDevice.h"

// The program's window: portrait and resizable, with a render device of its own
// (accelerated when it can be, software otherwise) and its input as InputEvents.
class Window {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // Throws std::runtime_error with the video system's reason when it cannot, and
    // NoDisplayException when its window could be seen nowhere.
    static std::unique_ptr<Window> Open(
        const std::string& title, int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Everything that arrived since the last call, in order.
    std::vector<InputEvent> PollEvents();

    // The drawing area in pixels.
    int Width() const;
    int Height() const;
    RenderDevice& Device();

    // Text input (with the input method) arrives only between these two calls.
    void StartTextInput();
    void StopTextInput();
    bool IsTextInputActive() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};
