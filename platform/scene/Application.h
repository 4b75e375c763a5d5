#pragma once

// What the program tells its components about itself.
class Application {
public:
    // Every component on an active object hears OnApplicationPause(paused).
    static void SetPaused(bool paused);
    // A kit's own full-screen view over the program (a sheet, a card, a page) takes it
    // from the foreground as leaving does: the components hear a pause while either
    // holds, and the return once neither does.
    static void SetCovered(bool covered);
    static bool IsPaused();
    static void Quit();
};
