#pragma once

#include <functional>
#include <memory>

#include "platform/ads/ConsentRequestParameters.h"
#include "platform/ads/ConsentStatus.h"
#include "platform/ads/FormError.h"
#include "platform/ads/PrivacyOptionsRequirementStatus.h"

// One run of the consent flow: update what the consent kit knows, show its form when
// consent is needed, then report whether ads may be requested and whether the privacy
// options must be offered. The kit's answers are taken over on the main thread, so
// every step and callback runs there. The wrapper may go before its flow ends.
class ConsentWrapper {
public:
    using FinishedCallback = std::function<void(bool)>;
    using FailureCallback = std::function<void(const FormError&)>;
    using PrivacyCallback = std::function<void(bool)>;

    ConsentWrapper(FinishedCallback consentFlowFinished, FailureCallback consentFlowFailure,
        PrivacyCallback consentShouldShowPrivacyOptions);

    static ConsentStatus CurrentState();
    static PrivacyOptionsRequirementStatus CurrentPrivacyOptions();
    static bool ShouldShowPrivacyOptions();

    void LoadAndShowConsentIfRequired();
    void LoadAndShowConsentIfRequired(const ConsentRequestParameters& parameters);

    static void ConsentShowPrivacyOptions();

    // Updates that leave the status unknown are run this often in one flow; then the
    // flow goes on as without consent.
    static constexpr int MAX_UPDATES = 2;

private:
    struct Flow;
    std::shared_ptr<Flow> _flow;
};
