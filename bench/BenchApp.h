#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/InputDriver.h"
#include "frame/ScreenManager.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/IClock.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/TempDir.h"

// The program booted headless as a returning player (past the first-run questions and
// the first reminder prompt) to its home screen. From there it runs as in a window:
// on real time, where a frame never waits for a worker, each frame drawn by the
// software renderer into a window-sized picture. Or it stays on the headless clock, as
// tests and scripts run it. Input goes through the real event queue and hit test.
// Whatever it cannot reach throws, so a benchmark never times another path than the
// one it names.
class BenchApp {
public:
    using Timing = std::chrono::steady_clock;
    enum class Run {
        AsWindow,
        Headless
    };

    // `seed` is the JSON of --seed, merged over the returning player's; `prepare` may
    // fill the data folder before the program starts.
    explicit BenchApp(Run run = Run::AsWindow, const std::string& seed = "{}",
        std::function<void(const std::filesystem::path&)> prepare = {})
    {
        auto json = nlohmann::json::parse(seed);
        auto& store = json["store"];
        store["SettingTable"].push_back({{"Name", "show_help"}, {"Value", "True"}});
        store["KeyValueTable"].push_back({{"Key", "remind_notification_home_first"}, {"Value", "True"}});
        std::ofstream(_dir / "seed.json") << json.dump();
        std::filesystem::create_directories(DataDir());
        if (prepare) {
            prepare(DataDir());
        }
        AppOptions options;
        options.dataDir = DataDir();
        options.seed = _dir / "seed.json";
        _app = Boot(
            options, [] { return OnScreen("ScreenHomeView"); }, "home");
        _device = RenderDevice::CreateHeadless(Screen::Width(), Screen::Height());
        // It stands for the window, whose frames a screen capture copies.
        ScreenCapture::SetFrameDevice(_device.get());
        FrameLoop::RunFor(0.5);
        if (run == Run::AsWindow) {
            FrameLoop::SetClock(std::make_unique<WindowClock>(EngineTime::Time()));
        }
    }
    ~BenchApp()
    {
        ScreenCapture::SetFrameDevice(nullptr);
        _app->Shutdown();
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // The one way a benchmark starts the program in its own process: headless, on the
    // options' data folder (and seed), and run until `arrived` holds. Throws naming
    // `where` when it never does in `maxFrames`, so that no benchmark goes on to time
    // another path than the one it names.
    static std::unique_ptr<App> Boot(
        AppOptions options, const std::function<bool()>& arrived, const std::string& where, int maxFrames = 600)
    {
        options.headless = true;
        auto app = std::make_unique<App>(std::move(options));
        app->Start();
        FrameLoop::RunFrame();
        if (!FrameLoop::RunUntil(arrived, maxFrames)) {
            app->Shutdown();
            throw std::runtime_error("the program never reached " + where);
        }
        return app;
    }

    std::filesystem::path DataDir() const { return _dir / "data"; }

    // One frame and its drawing; the seconds both took.
    double DrawnFrame()
    {
        const auto start = Timing::now();
        FrameLoop::RunFrame();
        _device->BeginFrame(UiRenderer::BACKGROUND);
        UiRenderer::Draw(*_device);
        _device->EndFrame();
        const double took = std::chrono::duration<double>(Timing::now() - start).count();
        _worst = std::max(_worst, took);
        _last = took;
        return took;
    }
    // The seconds the last drawn frame took.
    double LastFrame() const { return _last; }
    // The longest drawn frame since the last call.
    double TakeWorstFrame() { return std::exchange(_worst, 0.0); }
    // Drawn frames for this much engine time.
    void DrawnFramesFor(double seconds)
    {
        const double end = EngineTime::Time() + seconds;
        while (EngineTime::Time() < end) {
            DrawnFrame();
        }
    }
    // Drawn frames until the condition holds before one; the seconds they took, or a
    // throw naming `what` when it never does in `maxFrames`.
    double DrawnFramesUntil(const std::function<bool()>& condition, const std::string& what, int maxFrames = 600)
    {
        double took = 0;
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return took;
            }
            took += DrawnFrame();
        }
        if (!condition()) {
            throw std::runtime_error(what + " never happened");
        }
        return took;
    }

    // The press in one drawn frame and the release, which clicks, in the next; the
    // seconds both took. Throws when the object is missing or inactive.
    double Tap(const std::string& path)
    {
        const Vector2 at = InputDriver::CentreOf(*Require(path));
        InputDriver::PointerDown(at);
        double took = DrawnFrame();
        InputDriver::PointerUp(at);
        return took + DrawnFrame();
    }

    static GameObject* Require(const std::string& path)
    {
        std::string error;
        GameObject* o = InputDriver::Resolve(path, error);
        if (!o) {
            throw std::runtime_error(error);
        }
        return o;
    }
    static bool IsActive(const std::string& path)
    {
        auto* o = SceneManager::Find(path);
        return o && o->ActiveInHierarchy();
    }
    static bool OnScreen(const std::string& name)
    {
        auto* screens = ScreenManager::Instance();
        return screens && screens->CurrentScreen() && screens->CurrentScreen()->Name() == name;
    }

private:
    // Real time, from where the headless start left the engine's clock.
    class WindowClock final : public IClock {
    public:
        explicit WindowClock(double from) : _from(from) {}
        double Now() override { return _from + std::chrono::duration<double>(Timing::now() - _start).count(); }
        bool IsVirtual() const override { return false; }

    private:
        double _from;
        Timing::time_point _start = Timing::now();
    };

    TempDir _dir;
    std::unique_ptr<App> _app;
    std::unique_ptr<RenderDevice> _device;
    double _worst = 0;
    double _last = 0;
};
