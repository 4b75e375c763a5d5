#include "ads/ResultAdGate.h"

#include <string>

#include "ads/AdInterstitialRoulette.h"

ResultAdGate::ResultAdGate(AdInterstitialRoulette* ads) : ad(ads) {}

void ResultAdGate::Open(std::function<void()> sendAnal, std::function<void()> showOpen)
{
    OpenWithAds(std::move(sendAnal), std::move(showOpen));
}

void ResultAdGate::OpenWithAds(std::function<void()> sendAnal, std::function<void()> showOpen)
{
    // A second press while the first is on its way (both buttons, or a double tap)
    // would open two screens.
    if (_opened) {
        return;
    }
    _opened = true;
    auto leave = [sendAnal = std::move(sendAnal), showOpen = std::move(showOpen)] {
        if (sendAnal) {
            sendAnal();
        }
        if (showOpen) {
            showOpen();
        }
    };
    if (!ad) {
        leave();
        return;
    }
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<int> life = _life;
    ad->SetOnComplete([leave, done, life](AdState, std::string) {
        if (*done || life.expired()) {
            return;
        }
        *done = true;
        leave();
    });
    ad->ShowAd();
}
