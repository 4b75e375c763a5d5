#pragma once

#include "platform/ads/FormError.h"
#include "platform/scene/Component.h"

// Runs the consent flow once the main scene has started, and starts the ads kit when
// the flow allows ads and a result screen was seen in an earlier run.
class AdMobManager : public Component {
public:
    static constexpr double CONSENT_DELAY_SECONDS = 0.5;

    void OnFlowFinished(bool consent);
    void OnFlowFailure(const FormError& error);
    // The answer to the phone's tracking prompt, where there is one.
    void AuthorizationTrackingReceived(int status);

protected:
    void Start() override;

private:
    void RunConsentFlow();

    static inline bool _initialized = false;
};
