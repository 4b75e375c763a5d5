/*
 * Waking fills the registry one service at a time: each is registered, set up where it needs scene
 * fields, and in three cases followed by what RegisterAfter queued behind it. Start then awaits
 * the cloud start-up before asking for the splash, and a resume repeats that start-up while the
 * service still reports that it is not initialised. Both waits go through InitializeLogged, so a
 * failure ends in the log and the code after the wait still runs.
 */
#include "frame/ServiceManager.h"

#include <exception>
#include <string>

#include "frame/ILoadingService.h"
#include "frame/IPreferenceService.h"
#include "frame/IPrefsService.h"
#include "frame/ITemplateService.h"
#include "frame/ITesselGamingServices.h"
#include "frame/ITweenService.h"
#include "frame/IUtilityService.h"
#include "frame/LoadingService.h"
#include "frame/PreferenceService.h"
#include "frame/PrefsService.h"
#include "frame/ScreenManager.h"
#include "frame/TemplateService.h"
#include "frame/TesselGamingServices.h"
#include "frame/TweenService.h"
#include "frame/UtilityService.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"

namespace {

// Awaits the start-up; a failure is logged and swallowed, since nothing may stop the splash.
Task<void> InitializeLogged(std::shared_ptr<ITesselGamingServices> services)
{
    std::exception_ptr error;
    try {
        co_await services->Initialize();
    } catch (...) {
        // Catching everything also covers errors not derived from std::exception; the pointer
        // keeps the error alive until it is logged below.
        error = std::current_exception();
    }
    if (error) {
        Log::Error("Cloud services initialisation failed: " + ExceptionText(error));
    }
}

} // namespace

void ServiceManager::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, _loadingCanvasTransform, _isDebug, _isSendAnalytics, _confirmCanvasTransform);
}

void ServiceManager::Awake()
{
    // Each constructor runs at its registration; the settings service resolves the
    // document database service, so that one comes first.
    Register<ITweenService, TweenService>();
    // Set writes a static pointer, so TweenService::Instance hands out this second object, not the
    // one held in the registry.
    Resolve<ITweenService>()->Set(std::make_shared<TweenService>());
    Register<IPreferenceService, PreferenceService>();
    Resolve<IPreferenceService>()->Initialize(_isDebug, _isSendAnalytics);
    Register<ITemplateService, TemplateService>();
    Register<ILoadingService, LoadingService>();
    Resolve<ILoadingService>()->Initialize(_loadingCanvasTransform);
    // Runs what was queued behind ILoadingService only after its canvas is handed over, so those
    // services can resolve it ready for use.
    RegisterLater<ILoadingService>();
    Register<IUtilityService, UtilityService>();
    RegisterLater<IUtilityService>();
    Register<ITesselGamingServices, TesselGamingServices>();
    Register<IPrefsService, PrefsService>();
    RegisterLater<IPrefsService>();
}

void ServiceManager::Start() { StartStep(Handle<ServiceManager>(this)); }

// Static and given a handle, because the manager may be destroyed while the coroutine is
// suspended.
Task<void> ServiceManager::StartStep(Handle<ServiceManager> self)
{
    co_await InitializeLogged(Resolve<ITesselGamingServices>());
    // A scene reload while we waited has its own start step.
    if (!self || self->IsDestroyed()) {
        co_return;
    }
    if (auto* screens = ScreenManager::Instance()) {
        screens->ShowScreen(ScreenName::Splash);
    }
}

void ServiceManager::OnApplicationPause(bool paused)
{
    if (!paused) {
        ResumeStep();
    }
}

Task<void> ServiceManager::ResumeStep()
{
    auto services = Resolve<ITesselGamingServices>();
    // The flag is also false while Start's own attempt is under way; Initialize then returns the
    // running task, so this only adds a second waiter.
    if (services && !services->IsInitialize()) {
        co_await InitializeLogged(services);
    }
}
