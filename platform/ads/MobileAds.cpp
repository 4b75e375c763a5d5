/*
 * Answers the kit's start-up with a configured outcome and records every call in the kit log.
 * Initialize posts its answer to the kit thread, which sets the shared flag that IsInitialized
 * reads; the two configuration calls are only logged.
 */
#include "platform/ads/MobileAds.h"

#include <atomic>

#include "platform/ads/AdsFaults.h"
#include "platform/ads/KitLog.h"
#include "platform/ads/KitThread.h"

namespace {

// Atomic because the kit thread writes it while other threads may read it.
std::atomic<bool> g_initialized{false};

} // namespace

void MobileAds::Initialize(std::function<void(InitializationStatus)> onInitialized)
{
    KitLog::Call("ads", "Initialize");
    const auto faults = AdsFaults::FromConfig();
    // The outcome is fixed when the call is made. A negative or infinite latency means Post drops
    // the answer, so the handler is never called.
    KitThread::Post(faults.latencySeconds, [fails = faults.initFails, onInitialized = std::move(onInitialized)] {
        InitializationStatus status;
        status.ready = !fails;
        status.message = fails ? "the ads kit could not start" : "";
        if (status.ready) {
            // Set before the handler runs, so the handler already sees an initialised kit. A
            // failed answer does not reset an earlier success.
            g_initialized = true;
        }
        KitLog::Callback("ads", "Initialized", {{"ready", status.ready}, {"message", status.message}});
        if (onInitialized) {
            onInitialized(status);
        }
    });
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration)
{
    KitLog::Call("ads", "SetRequestConfiguration",
        {{"tagForChildDirectedTreatment", configuration.tagForChildDirectedTreatment},
            {"tagForUnderAgeOfConsent", configuration.tagForUnderAgeOfConsent}});
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause)
{
    KitLog::Call("ads", "SetiOSAppPauseOnBackground", {{"pause", pause}});
}

bool MobileAds::IsInitialized() { return g_initialized; }
