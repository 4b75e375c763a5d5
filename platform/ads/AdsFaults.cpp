/*
 * Builds a fresh AdsFaults from the "ads." configuration keys. Nothing is kept between calls, so
 * each one sees the values that AppConfig gives at that moment. The two settings made of words go
 * through OneOf, which rejects a word outside its list.
 */
#include "platform/ads/AdsFaults.h"

#include <stdexcept>

#include "platform/core/AppConfig.h"

namespace {

// Returns the value as it stands when it is listed, and an empty one without complaint. The
// comparison is exact, case included: for the form answer "consent" passes and "Consent" throws.
std::string OneOf(const std::string& key, std::initializer_list<const char*> allowed)
{
    auto value = AppConfig::GetString(key, "");
    if (value.empty()) {
        return value;
    }
    std::string list;
    for (const char* a : allowed) {
        if (value == a) {
            return value;
        }
        // Gathered during the search for the sake of the message: a wrong form answer is told to
        // use "consent, decline, dismiss".
        list += list.empty() ? a : std::string(", ") + a;
    }
    throw std::runtime_error("the configuration value " + key + " (" + AppConfig::EnvironmentName(key) + ") is \"" +
        value + "\"; use one of " + list + " or nothing");
}

} // namespace

AdsFaults AdsFaults::FromConfig()
{
    AdsFaults f;
    f.latencySeconds = AppConfig::GetDouble("ads.latencySeconds", 0);
    f.initFails = AppConfig::GetBool("ads.initFails", false);
    f.bannerLoadFails = AppConfig::GetBool("ads.banner.loadFails", false);
    // The same 60 is the member's initialiser in the struct; this one decides when the key is
    // absent, so the two need to change together.
    f.bannerRefreshSeconds = AppConfig::GetDouble("ads.banner.refreshSeconds", 60);
    f.bannerRefreshFails = AppConfig::GetBool("ads.banner.refreshFails", false);
    f.interstitialLoadFails = AppConfig::GetBool("ads.interstitial.loadFails", false);
    f.interstitialCannotShow = AppConfig::GetBool("ads.interstitial.cannotShow", false);
    f.interstitialShowFails = AppConfig::GetBool("ads.interstitial.showFails", false);
    f.interstitialShowDelaySeconds = AppConfig::GetDouble("ads.interstitial.showDelaySeconds", 0);
    f.consentRequired = AppConfig::GetBool("ads.consent.required", false);
    f.consentStatus = OneOf("ads.consent.status", {"Unknown", "NotRequired", "Required", "Obtained"});
    f.consentUpdateFails = AppConfig::GetBool("ads.consent.updateFails", false);
    f.consentFormFails = AppConfig::GetBool("ads.consent.formFails", false);
    f.consentFormAnswer = OneOf("ads.consent.formAnswer", {"consent", "decline", "dismiss"});
    f.consentLatencySeconds = AppConfig::GetDouble("ads.consent.latencySeconds", 0);
    return f;
}
