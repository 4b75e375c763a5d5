#pragma once

#include <string>

#include "ads/AdBase.h"
#include "platform/ads/InterstitialAd.h"

// A full-screen ad. Each request throws away the last ad and loads a fresh one; a show
// completes at once when there is nothing to show, and otherwise when the ad is closed
// or fails to show, always on the main thread.
class AdInterstitial : public AdBase<InterstitialAd> {
public:
    const std::string InterstitialAndroid;
    const std::string InterstitialIOS;
    const std::string InterstitialAndroidTest;
    const std::string InterstitialIOSTest;

    AdInterstitial();

    std::string AdId() const override { return InterstitialAndroid; }

protected:
    void InternalCleansing() override;
    void InternalRequestAd() override;
    void InternalShowAd() override;
    void InternalHideAd() override {}
    void InternalDestAd() override;

private:
    void TakeOver(const std::shared_ptr<InterstitialAd>& loaded);
    // The kit's full-screen events, on its thread.
    static void HandleAdFailedToLoad(AdInterstitial* self, std::weak_ptr<const void> life, const AdError& error);
    static void HandleAdClosed(AdInterstitial* self, std::weak_ptr<const void> life);

    int _failedHandler = 0;
    int _closedHandler = 0;
    // Each load supersedes the last: a late answer to an older one is thrown away.
    int _loadGeneration = 0;
};
