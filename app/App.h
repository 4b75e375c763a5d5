#pragma once

#include <filesystem>
#include <memory>

#include "app/AppOptions.h"

class FolderLock;
class RenderDevice;
class ScriptRunner;
class Window;
class IAudioDevice;

// The program: start-up, the frame loop's input and drawing steps, and the end.
// The window runs on the real clock; headless runs have no window and no sound,
// run on the virtual clock, and draw only when a picture is asked for (or every frame,
// as a window does, when told to).
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Everything up to the first frame; the entry scene is built at that frame's end.
    // Throws with one clear sentence when the program cannot start, also when another
    // game already runs on the data folder.
    void Start();
    // Frames until a quit, the end of --run-for, or the end of the script; writes the
    // screenshot on the way out, and shuts down. Returns the exit code, with which the
    // process ends: the program's own run.
    int Run();
    // Runs the last lifecycle calls of every object.
    void Shutdown();

    // Draws the current interface and writes it as a PNG.
    void SaveScreenshot(const std::filesystem::path& file);
    // Where frames are drawn: the window's device, or headless the off-screen one.
    RenderDevice& Device();

    // The scene the program starts with, which sets up the store and loads the main one.
    static constexpr const char* ENTRY_SCENE = "EntryScene";
    static constexpr const char* MAIN_SCENE = "MainScene";

private:
    void PumpInput();
    // Quits once the script has failed or ended.
    void EndIfScriptDone();
    void Render();
    // A screen template that fails before the first screen after the splash has shown
    // is a failed start: one line, and exit 1.
    void WatchStart();
    bool FailStart(const std::exception& error);
    // Before the first screen is shown: the scenes are still being built and the window
    // shows only the background, so these frames need not wait for the display. Asked
    // after each frame of a window; the first time it answers no, the start finishes.
    bool Booting();
    // The rest of the start, once the first screen is up (or booting has gone on too
    // long), in the first frame that waits for the display: what the first screen does
    // not need before it shows.
    void FinishStart();
    // The first screen comes in transparent and shows from the next frame on: its labels
    // are made ready in the wait before it.
    void PrepareFirstScreen();
    static constexpr int MAX_BOOT_FRAMES = 30;

    AppOptions _options;
    // One game per data folder; let go last, after everything else has left the folder.
    std::unique_ptr<FolderLock> _folderLock;
    std::unique_ptr<Window> _window;
    std::unique_ptr<RenderDevice> _headlessDevice;
    std::unique_ptr<IAudioDevice> _audio;
    std::unique_ptr<ScriptRunner> _script;
    int _inputHook = 0;
    int _renderHook = 0;
    int _startHook = 0;
    int _bootFrames = 0;
    bool _startedUp = false;
    bool _startFinished = false;
    bool _startFailed = false;
    bool _shutDown = false;
    bool _processEnding = false;
};
