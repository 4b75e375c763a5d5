#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/ads/ConsentRequestParameters.h"
#include "platform/ads/ConsentStatus.h"
#include "platform/ads/FormError.h"
#include "platform/ads/PrivacyOptionsRequirementStatus.h"

// The consent kit's knowledge of the player's consent. The player's last answer is
// kept in "ads/consent.json" of the data folder, so a later start knows it; whether
// consent is needed at all comes from the configuration, as a kit decides by region.
class ConsentInformation {
public:
    using UpdateCallback = std::function<void(std::optional<FormError>)>;

    static ConsentStatus GetConsentStatus();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    // Ads may be requested: consent is not needed, or the player gave it.
    static bool CanRequestAds();

    // Learns the current requirement; the answer comes on the kit thread.
    static void Update(const ConsentRequestParameters& parameters, UpdateCallback onUpdated);

    // The player's answer from a form: true consents, false declines.
    static void RecordAnswer(bool consented);

    static std::filesystem::path FilePath();
    // Forgets the loaded state, so the next read loads the file again (tests).
    static void Reload();
};
