/*
 * Gathers consent shortly after the scene starts and then starts the ads kit. Start waits,
 * RunConsentFlow hands two callbacks to a ConsentWrapper, and OnFlowFinished decides whether to
 * initialise. The flow can run more than once, so a static flag shared by all instances keeps the
 * kit from being started twice.
 */
#include "ads/AdMobManager.h"

#include <string>

#include "ads/ConsentWrapper.h"
#include "data/KeyName.h"
#include "data/TableKeyValue.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Log.h"
#include "platform/core/Timers.h"
#include "platform/scene/Handle.h"

void AdMobManager::Start()
{
    // The component may be destroyed before the timer fires, so the callback holds a handle that
    // it tests, not a bare pointer.
    Handle<AdMobManager> self(this);
    Timers::After(CONSENT_DELAY_SECONDS, [self] {
        if (self) {
            self->RunConsentFlow();
        }
    });
}

void AdMobManager::RunConsentFlow()
{
    Handle<AdMobManager> self(this);
    ConsentWrapper wrapper(
        [self](bool consent) {
            if (self) {
                self->OnFlowFinished(consent);
            }
        },
        [self](const FormError& error) {
            if (self) {
                self->OnFlowFailure(error);
            }
        },
        nullptr);
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    wrapper.LoadAndShowConsentIfRequired(parameters);
}

void AdMobManager::OnFlowFinished(bool consent)
{
    if (!consent) {
        return;
    }
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = false;
    configuration.tagForUnderAgeOfConsent = false;
    // Before a first result screen in an earlier run, the kit is not started.
    if (TableKeyValue::Read(KeyName::ResultCount, "1").ChangeTypeValue<int>() < 2) {
        return;
    }
    // Once per run, also when a reloaded main scene runs the flow again.
    if (_initialized) {
        return;
    }
    // Set only after the checks above, so a run refused for consent or for a count of 1 leaves a
    // later flow free to start the kit.
    _initialized = true;
    MobileAds::SetiOSAppPauseOnBackground(true);
    // The configuration goes in before Initialize, so that it already holds when the kit starts.
    MobileAds::SetRequestConfiguration(configuration);
    MobileAds::Initialize([](InitializationStatus) {});
}

void AdMobManager::OnFlowFailure(const FormError&) {}

// A status of 1 or 3 runs the flow at once, without the delay used by Start.
void AdMobManager::AuthorizationTrackingReceived(int status)
{
    Log::Write("Authorization Tracking Status Int: " + std::to_string(status));
    Log::Write(std::to_string(status));
    if (status == 1 || status == 3) {
        RunConsentFlow();
    }
}
