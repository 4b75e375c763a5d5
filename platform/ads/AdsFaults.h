#pragma once

#include <string>

// What the desktop ads and consent kits are told to do to the game, from the
// configuration's "ads" section and its BRIMVALE_ADS_ overrides. Read afresh at each
// kit call, so a test or a player can change them between calls. Delays are engine
// seconds; a negative one means the kit never answers.
struct AdsFaults {
    double latencySeconds = 0;
    bool initFails = false;

    bool bannerLoadFails = false;
    double bannerRefreshSeconds = 60;
    bool bannerRefreshFails = false;

    bool interstitialLoadFails = false;
    bool interstitialCannotShow = false;
    bool interstitialShowFails = false;
    double interstitialShowDelaySeconds = 0;

    // Whether consent is needed where the player is, as a kit decides by region.
    bool consentRequired = false;
    // A status the update answers in place of the true one ("" for none).
    std::string consentStatus;
    bool consentUpdateFails = false;
    bool consentFormFails = false;
    // "consent", "decline" or "dismiss" answers the form without showing it; "" waits
    // for the player.
    std::string consentFormAnswer;
    double consentLatencySeconds = 0;

    // Throws std::runtime_error naming the key when a value is malformed.
    static AdsFaults FromConfig();
};
