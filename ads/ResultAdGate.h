#pragma once

#include <functional>
#include <memory>

class AdInterstitialRoulette;

// The way out of the result screen: the next screen opens at once, or after the
// interstitial that the screen's draw chose. Whatever the ad does, the way out is
// taken exactly once, and not at all once the gate (its screen) is gone.
class ResultAdGate {
public:
    explicit ResultAdGate(AdInterstitialRoulette* ads);

    void Open(std::function<void()> sendAnal, std::function<void()> showOpen);
    void OpenWithAds(std::function<void()> sendAnal, std::function<void()> showOpen);

    AdInterstitialRoulette* ad = nullptr;

private:
    bool _opened = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
