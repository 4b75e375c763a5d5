/*
 * Drives the program in the test's own process: it starts the app on a data folder, runs frames on
 * request and turns taps, drags and keys into input events. The constructors differ in where the
 * data comes from and meet in Start. An input call queues its event and then runs a frame, so its
 * effect can be checked on return, though slower work may need further frames.
 */
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/InputDriver.h"
#include "frame/ScreenManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/WorkerWait.h"

HeadlessApp::HeadlessApp(AppOptions options) { Start(std::move(options)); }

HeadlessApp::HeadlessApp(const std::string& seedJson, AppOptions options)
{
    // The seed file lies in a folder of its own, so the data folder is still empty when the
    // program starts.
    const auto file = _seedDir.Path() / "seed.json";
    std::ofstream(file) << seedJson;
    options.seed = file;
    Start(std::move(options));
}

HeadlessApp::HeadlessApp(Folder folder, AppOptions options) : _dataDir(std::move(folder.path))
{
    Start(std::move(options));
}

void HeadlessApp::Start(AppOptions options)
{
    // The folder and the headless flag replace whatever the caller put in the options.
    options.dataDir = _dataDir;
    options.headless = true;
    _app = std::make_unique<App>(options);
    _app->Start();
    // Installed before the first frame, so that frame already waits for busy workers.
    _frameWait = WorkerWait::InstallFrameWait();
    FrameLoop::RunFrame();
}

HeadlessApp::~HeadlessApp()
{
    // The hook goes before the app, and the app before the members that hold its folders.
    FrameLoop::RemoveHook(_frameWait);
    _app.reset();
}

bool HeadlessApp::RunToFirstScreen()
{
    // The manager does not exist in the first frames, hence the null test before its screen is
    // asked for.
    return RunUntil([] { return ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); }, 30);
}

void HeadlessApp::RunFrames(int count) { FrameLoop::RunFrames(count); }
void HeadlessApp::RunFor(double seconds) { FrameLoop::RunFor(seconds); }

bool HeadlessApp::RunUntil(const std::function<bool()>& condition, int maxFrames)
{
    return FrameLoop::RunUntil(condition, maxFrames);
}

GameObject* HeadlessApp::Find(const std::string& path) const { return SceneManager::Find(path); }

bool HeadlessApp::IsActive(const std::string& path) const
{
    auto* o = Find(path);
    return o && o->ActiveInHierarchy();
}

std::string HeadlessApp::TextOf(const std::string& path) const
{
    auto* o = Find(path);
    auto* label = o ? o->GetComponent<Text>() : nullptr;
    if (!label) {
        ADD_FAILURE() << "no text label at " << path;
        return "";
    }
    return label->GetText();
}

bool HeadlessApp::Tap(const std::string& path)
{
    std::string error;
    GameObject* o = InputDriver::Resolve(path, error);
    if (!o) {
        ADD_FAILURE() << "cannot tap: " << error;
        return false;
    }
    // The point is taken once, so the release lands where the press did even if the object moves
    // in between.
    const Vector2 at = InputDriver::CentreOf(*o);
    InputDriver::PointerDown(at);
    FrameLoop::RunFrame();
    InputDriver::PointerUp(at);
    FrameLoop::RunFrame();
    return true;
}

bool HeadlessApp::Drag(const std::string& path, float dx, float dy)
{
    std::string error;
    GameObject* o = InputDriver::Resolve(path, error);
    if (!o) {
        ADD_FAILURE() << "cannot drag: " << error;
        return false;
    }
    const Vector2 from = InputDriver::CentreOf(*o);
    const float s = InputDriver::ScaleOf(*o);
    // Reference units become screen units, and dy changes sign: at a scale of 0.5, a drag of (200,
    // 40) moves by (100, -20).
    const Vector2 by{dx * s, -dy * s};
    constexpr int STEPS = 8;
    InputDriver::PointerDown(from);
    FrameLoop::RunFrame();
    for (int i = 1; i <= STEPS; ++i) {
        // Moves in eighths of the way: for 200 units, 25, 50 and so on, with the last step exactly
        // on the release point.
        InputDriver::PointerMove(from + by * (static_cast<float>(i) / STEPS));
        FrameLoop::RunFrame();
    }
    InputDriver::PointerUp(from + by);
    FrameLoop::RunFrame();
    return true;
}

void HeadlessApp::Back()
{
    InputDriver::Back();
    FrameLoop::RunFrame();
}

void HeadlessApp::Pause()
{
    InputDriver::Pause();
    FrameLoop::RunFrame();
}

void HeadlessApp::Resume()
{
    InputDriver::Resume();
    FrameLoop::RunFrame();
}

void HeadlessApp::Type(const std::string& text)
{
    InputDriver::Type(text);
    FrameLoop::RunFrame();
}

void HeadlessApp::Screenshot(const std::filesystem::path& file) { _app->SaveScreenshot(file); }
