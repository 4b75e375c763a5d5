#include "app/App.h"

#include <cstdio>
#include <stdexcept>

#include "ads/AdsComponents.h"
#include "app/DataSeed.h"
#include "app/ProgramIdentity.h"
#include "app/ScriptRunner.h"
#include "data/SettingJobQueue.h"
#include "frame/FrameComponents.h"
#include "frame/ILoadingService.h"
#include "frame/IPrefsService.h"
#include "frame/IUtilityService.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "home/HomeComponents.h"
#include "home/ScreenSplashView.h"
#include "localisation/LocalizeComponents.h"
#include "online/AnalyticsService.h"
#include "online/FirestoreService.h"
#include "online/LeaderboardService.h"
#include "online/OnlineComponents.h"
#include "online/SettingsService.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioDevices.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/cloud/PushMessagingKit.h"
#include "platform/core/FolderLock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/core/SuspendedFrame.h"
#include "platform/core/TaskState.h"
#include "platform/core/WallClock.h"
#include "platform/device/Desktop.h"
#include "platform/device/DeviceComponents.h"
#include "platform/device/NotificationsKit.h"
#include "platform/render/NoDisplayException.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiRenderer.h"
#include "reminders/RemindersComponents.h"
#include "session/SessionComponents.h"
#include "settings/SettingsComponents.h"

namespace {

// Each folder registers its own template components from one function; the program
// only calls them, lowest layer first. A new folder with components adds its line here.
void RegisterComponents()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // The platform's.
    UiComponents::Register();
    AudioComponents::Register();
    DeviceComponents::Register();
    // The game's, from the bottom up.
    LocalizeComponents::Register();
    FrameComponents::Register();
    OnlineComponents::Register();
    AdsComponents::Register();
    RemindersComponents::Register();
    HomeComponents::Register();
    SettingsComponents::Register();
    SessionComponents::Register();
}

// A scene file is a template whose root's children become the scene's roots, woken
// in the order they are written.
void BuildScene(const std::string& file)
{
    auto holder = Templates::Build(file);
    while (holder->ChildCount() > 0) {
        holder->Child(0)->SetParent(nullptr);
    }
}

void RegisterScenes()
{
    if (SceneManager::SceneCount() > 0) {
        return;
    }
    // In build order: the entry scene is index 0, the main scene index 1.
    SceneManager::RegisterScene(App::ENTRY_SCENE, [](Scene&) { BuildScene("Scenes/EntryScene"); });
    SceneManager::RegisterScene(App::MAIN_SCENE, [](Scene&) { BuildScene("Scenes/MainScene"); });
    ServiceManager::RegisterAfter<ILoadingService, IFirestoreService, FirestoreService>();
    ServiceManager::RegisterAfter<IUtilityService, ILeaderboardService, LeaderboardService>();
    ServiceManager::RegisterAfter<IPrefsService, ISettingsService, SettingsService>();
    ServiceManager::RegisterAfter<IPrefsService, IAnalyticsService, AnalyticsService>();
}

} // namespace

App::App(AppOptions options) : _options(std::move(options)) {}

App::~App()
{
    Shutdown();
    TaskStateBase::SetUnobservedFailureHandler(nullptr);
    if (_startHook) {
        FrameLoop::RemoveHook(_startHook);
    }
    EventSystem::SetTextInputSink(nullptr);
    if (_inputHook) {
        FrameLoop::RemoveHook(_inputHook);
    }
    if (_renderHook) {
        FrameLoop::RemoveHook(_renderHook);
        ScreenCapture::SetFrameDevice(nullptr);
    }
}

void App::Start()
{
    ProgramIdentity::HandIn();
    MainThreadQueue::SetMainThread();
    std::filesystem::create_directories(_options.dataDir);
    // Before anything reads or writes the folder, the log included: two games on one
    // folder lose each other's updates.
    _folderLock = FolderLock::TryAcquire(_options.dataDir / "brimvale.lock");
    if (!_folderLock) {
        throw std::runtime_error("the game is already running on " + _options.dataDir.string());
    }
    Paths::SetPersistentDataPath(_options.dataDir);
    Log::OpenFile(_options.dataDir / "brimvale.log");

    // Headless, nothing is handed to the desktop: addresses and folders are only recorded.
    Desktop::SetHeadless(_options.headless);
    if (_options.headless) {
        FrameLoop::UseVirtualClock();
    } else {
        FrameLoop::UseRealClock();
    }
    // After the engine clock, from whose time a set wall clock advances.
    WallClock::Configure();
    if (_options.seed) {
        // Before anything reads the folder, so the run starts from what was seeded.
        DataSeed::Load(*_options.seed).Apply();
    }
    if (_options.script) {
        _script = std::make_unique<ScriptRunner>(ScriptRunner::Load(*_options.script));
        _script->SetScreenshot([this](const std::filesystem::path& file) { SaveScreenshot(file); });
    }
    // Before the event system's step, so what arrives is handled in the same frame.
    _inputHook = FrameLoop::AddHook(FramePhase::Input, [this] { PumpInput(); });
    EventSystem::Install();
    RegisterComponents();

    if (_options.headless) {
        Screen::SetSize(_options.width, _options.height);
    } else {
        try {
            _window = Window::Open("Brimvale", _options.width, _options.height);
        } catch (const NoDisplayException& e) {
            throw std::runtime_error(std::string(e.what()) + " (DISPLAY and WAYLAND_DISPLAY are unset or unusable); " +
                "--headless runs without one");
        }
        Screen::SetSize(_window->Width(), _window->Height());
        _window->StopTextInput();
        EventSystem::SetTextInputSink([this](bool active) {
            if (active) {
                _window->StartTextInput();
            } else {
                _window->StopTextInput();
            }
        });
    }
    if (!_options.headless || _options.drawFrames) {
        _renderHook = FrameLoop::AddHook(FramePhase::Render, [this] { Render(); });
        ScreenCapture::SetFrameDevice(&Device());
    }
    if (_options.headless) {
        _audio = AudioDevices::Open(AudioMixer::Main(), true);
    }
    // After the event system, whose input step the permission dialog's back key follows.
    NotificationsKit::SetLaunchNotification(_options.fromNotification);
    NotificationsKit::Start(NotificationsKit::OpenPresenter(_options.headless));
    PushMessagingKit::Start();

    RegisterScenes();
    WatchStart();
    SceneManager::LoadScene(ENTRY_SCENE);
}

void App::WatchStart()
{
    // The screens come up in asynchronous steps, whose failures would only be logged.
    TaskStateBase::SetUnobservedFailureHandler([this](const std::exception& e) { return FailStart(e); });
    _startHook = FrameLoop::AddHook(FramePhase::Timers, [this] {
        auto* screens = ScreenManager::Instance();
        GameObject* screen = screens ? screens->CurrentScreen() : nullptr;
        if (screen && !screen->GetComponent<ScreenSplashView>()) {
            _startedUp = true;
            FrameLoop::RemoveHook(_startHook);
            _startHook = 0;
        }
    });
}

bool App::FailStart(const std::exception& error)
{
    if (_startedUp || !dynamic_cast<const TemplateError*>(&error)) {
        return false;
    }
    // The first failure is the one to mend; what follows from it is noise.
    if (!_startFailed) {
        _startFailed = true;
        std::fprintf(stderr, "brimvale: cannot start: %s\n", error.what());
        FrameLoop::RequestQuit(1);
    }
    return true;
}

bool App::Booting()
{
    // Bounded, so that a start that never shows a screen still runs at the display's pace.
    if (!_startedUp && ++_bootFrames <= MAX_BOOT_FRAMES) {
        auto* screens = ScreenManager::Instance();
        if (!screens || !screens->CurrentScreen()) {
            return true;
        }
    }
    FinishStart();
    return false;
}

void App::FinishStart()
{
    if (_startFinished) {
        return;
    }
    _startFinished = true;
    PrepareFirstScreen();
    // Opening the sound device can take a while; the splash's sound waits in the mixer
    // meanwhile and is heard from its start.
    if (!_audio) {
        _audio = AudioDevices::Open(AudioMixer::Main(), _options.headless);
    }
}

void App::PumpInput()
{
    if (_window) {
        EventSystem::Enqueue(_window->PollEvents());
    }
    if (_script) {
        _script->Step();
        EndIfScriptDone();
    }
}

void App::EndIfScriptDone()
{
    if (_script) {
        if (_script->Failed()) {
            std::fprintf(stderr, "brimvale: script %s\n", _script->Failure().c_str());
            FrameLoop::RequestQuit(1);
        } else if (_script->Finished()) {
            FrameLoop::RequestQuit(0);
        }
    }
}

RenderDevice& App::Device()
{
    if (_window) {
        return _window->Device();
    }
    if (!_headlessDevice) {
        _headlessDevice = RenderDevice::CreateHeadless(Screen::Width(), Screen::Height());
    }
    return *_headlessDevice;
}

void App::Render()
{
    auto& device = Device();
    device.BeginFrame(UiRenderer::BACKGROUND);
    UiRenderer::Draw(device);
    device.EndFrame();
    if (_script) {
        // A script waiting for this very picture ends with it, as a player's eyes would.
        _script->AfterFrame();
        EndIfScriptDone();
    }
}

void App::PrepareFirstScreen()
{
    auto* screens = ScreenManager::Instance();
    GameObject* screen = screens ? screens->CurrentScreen() : nullptr;
    if (!screen) {
        return;
    }
    const auto* canvas = screen->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    for (Text* label : screen->GetComponentsInChildren<Text>()) {
        label->Prepare(scale);
    }
}

void App::SaveScreenshot(const std::filesystem::path& file)
{
    ScreenCapture::Write(Device(), file);
    Log::Write("Screenshot written to " + file.string());
}

int App::Run()
{
    int code = 0;
    try {
        code = FrameLoop::Run(_options.runFor ? *_options.runFor : -1, [this] { return Booting(); });
        if (_script && !_script->Finished() && !_script->Failed()) {
            // The game may end itself (back on the home screen) with time left.
            const char* by = FrameLoop::IsQuitRequested() ? "the game quitting" : "--run-for";
            std::fprintf(stderr, "brimvale: script ended by %s at %s\n", by, _script->Current().c_str());
            code = 1;
        }
        if (_options.screenshot) {
            SaveScreenshot(*_options.screenshot);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brimvale: %s\n", e.what());
        code = 1;
    }
    // The process ends with the run: what its end frees by itself is left to it.
    _processEnding = true;
    Shutdown();
    return code;
}

void App::Shutdown()
{
    if (_shutDown) {
        return;
    }
    _shutDown = true;
    // The settings' last background writes land before the store is left.
    SettingJobQueue::WaitIdle();
    try {
        SceneManager::UnloadAll();
    } catch (const std::exception& e) {
        Log::Error(std::string("Shutting down: ") + e.what());
    }
    PushMessagingKit::Stop();
    NotificationsKit::Stop();
    // Nothing will resume what still waits (a splash's delay, a kit's answer): free it.
    SuspendedFrame::DestroyAll();
    if (_audio && _processEnding) {
        _audio->LeaveToTheProcessEnd();
    }
    _audio.reset();
    Log::OpenFile({});
}
