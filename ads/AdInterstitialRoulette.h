#pragma once

#include <functional>

#include "ads/AdInterstitial.h"

// An interstitial behind a draw: each request draws whether the next show is to
// happen, and loads an ad only when it is. With (0, 2) one exit in two shows the ad.
// The configuration's "ads.interstitial.draw" ("show" or "skip") can force the draw.
class AdInterstitialRoulette : public AdInterstitial {
public:
    // An integer in [min, max).
    using Generator = std::function<int(int, int)>;

    AdInterstitialRoulette();
    AdInterstitialRoulette(int min, int max);
    // With a generator of the caller's, for tests.
    AdInterstitialRoulette(int min, int max, Generator generator);

    void CalculateProbability();
    void ForceDisplayAd() { _shouldDisplayAd = true; }
    bool ShouldDisplayAd() const { return _shouldDisplayAd; }

protected:
    void InternalRequestAd() override;
    void InternalShowAd() override;
    void InternalDestAd() override;

private:
    Generator _probabilities;
    bool _shouldDisplayAd = false;
    int _minProbability = 0;
    int _maxProbability = 2;
};
