#pragma once

// What the program tells its components about itself.
class Application {
public:
    // Every component on an active object hears OnApplicationPause(paused).
    static void SetPaused(bool paused);
    static bool IsPaused();
    static void Quit();
};
