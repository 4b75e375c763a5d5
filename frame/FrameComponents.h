#pragma once

// Registers the app frame's components for templates; called once at start-up.
class FrameComponents {
public:
    static void Register();
};
