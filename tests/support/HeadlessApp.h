#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "tests/support/TempDir.h"

class GameObject;

// The whole program, started as `brimvale --headless` would be, on a fresh temporary
// data folder, with frames run by the test. Input goes through the real event queue
// and hit test: a tap on an object that something covers lands on what covers it.
class HeadlessApp {
public:
    // Starts the program and runs its first frame, which builds the entry scene.
    explicit HeadlessApp(AppOptions options = {});
    // The same, on a data folder first filled from a seed (the JSON of --seed, see DataSeed).
    HeadlessApp(const std::string& seedJson, AppOptions options);
    // A later start of the program on a data folder that an earlier run left, which
    // the caller keeps; what is in it stays after this run.
    struct Folder {
        std::filesystem::path path;
    };
    HeadlessApp(Folder folder, AppOptions options = {});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    App& Get() { return *_app; }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    // Runs frames until the main scene has shown its first screen; false when it never does.
    bool RunToFirstScreen();
    void RunFrames(int count);
    void RunFor(double seconds);
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000);

    // The object at a path from the scene root ("ScreenCanvas/ScreenSplashView/Wordmark"), or null.
    GameObject* Find(const std::string& path) const;
    bool IsActive(const std::string& path) const;
    // The text of the label at the path; fails the test when there is none.
    std::string TextOf(const std::string& path) const;

    // Each fails the test and returns false when the object is missing or inactive.
    // A tap is a press in one frame and a release in the next.
    bool Tap(const std::string& path);
    // Moves by (dx, dy) reference units over several frames, then releases.
    bool Drag(const std::string& path, float dx, float dy);
    void Back();
    // The application leaving and coming back to the foreground; each runs a frame.
    void Pause();
    void Resume();
    void Type(const std::string& text);
    void Screenshot(const std::filesystem::path& file);

private:
    void Start(AppOptions options);

    TempDir _dir;
    std::filesystem::path _dataDir = _dir.Path();
    TempDir _seedDir;
    std::unique_ptr<App> _app;
    int _frameWait = 0; // the frame hook that waits for busy workers
};
