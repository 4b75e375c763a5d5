#pragma once

#include <string>

// What the ads and consent kits draw: a root canvas of their own that survives scene
// loads and lies above everything of the game (its popups and loading overlay stay
// below SORTING_ORDER). Each frame, after the components' late step, it brings the
// drawing in line with the kits: a "Test ad" strip per banner on show, the cover of the
// interstitial on show, the consent dialog. Main thread only.
class KitCanvas {
public:
    static constexpr int SORTING_ORDER = 30000;
    static constexpr const char* NAME = "AdsKitCanvas";
    static constexpr const char* BANNER_TEMPLATE = "Prefabs/AdsKit/AdsKitBanner";
    static constexpr const char* INTERSTITIAL_TEMPLATE = "Prefabs/AdsKit/AdsKitInterstitial";
    static constexpr const char* FORM_TEMPLATE = "Prefabs/AdsKit/AdsKitConsentForm";

    // Puts the step into the frame loop; every kit call on the main thread does so.
    static void Install();
    // Brings the drawing in line at once (the frame step calls it).
    static void Sync();

    // The path of a drawn piece from the scene root, for tests and scripts:
    // "AdsKitCanvas/Banner1", "AdsKitCanvas/Interstitial", "AdsKitCanvas/ConsentForm".
    static std::string BannerPath(int viewId);
};
