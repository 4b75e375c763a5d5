/*
 * Loads, shows and completes one full-screen ad at a time. A request unhooks and destroys the old
 * ad, then asks the kit for a new one; TakeOver keeps the answer and hooks its closing and failure
 * events, which lead back to Complete. Kit answers carry a lifetime token and are queued to the
 * main thread, so this object's state is touched only there.
 */
#include "ads/AdInterstitial.h"

#include "ads/AdUnitIds.h"
#include "frame/MainThreadRunner.h"
#include "platform/core/Log.h"

AdInterstitial::AdInterstitial()
    : InterstitialAndroid(AdUnitIds::Get("interstitialAndroid")), InterstitialIOS(AdUnitIds::Get("interstitialIOS")),
      InterstitialAndroidTest(AdUnitIds::Get("interstitialAndroidTest")),
      InterstitialIOSTest(AdUnitIds::Get("interstitialIOSTest"))
{}

// RequestAd runs this before InternalRequestAd, while the old ad still exists to be unhooked;
// otherwise its late events could complete a newer show.
void AdInterstitial::InternalCleansing()
{
    if (ad) {
        ad->OnAdFullScreenContentFailed.Remove(_failedHandler);
        ad->OnAdFullScreenContentClosed.Remove(_closedHandler);
    }
    _failedHandler = 0;
    _closedHandler = 0;
}

void AdInterstitial::InternalRequestAd()
{
    if (ad) {
        ad->Destroy();
        ad = nullptr;
    }
    // Raised before the consent check, so that a load still under way is dropped even when this
    // request is refused.
    const int generation = ++_loadGeneration;
    if (!ConsentAllowsAds()) {
        return;
    }
    auto life = Lifetime();
    InterstitialAd::Load(
        AdId(), Request(), [this, life, generation](std::shared_ptr<InterstitialAd> loaded, std::optional<AdError>) {
            MainThreadRunner::RunMethod([this, life, generation, loaded] {
                // With two requests in a row, the first answer carries 1 while the counter is at
                // 2, so its ad is destroyed, not kept.
                if (life.expired() || generation != _loadGeneration) {
                    if (loaded) {
                        loaded->Destroy();
                    }
                    return;
                }
                // No ad or an error: nothing more, and the next show completes at once.
                if (loaded) {
                    TakeOver(loaded);
                }
            });
        });
}

void AdInterstitial::TakeOver(const std::shared_ptr<InterstitialAd>& loaded)
{
    ad = loaded;
    auto life = Lifetime();
    // These run on the kit thread: they touch nothing of this ad there, and queue the rest.
    _failedHandler =
        ad->OnAdFullScreenContentFailed.Add([this, life](AdError error) { HandleAdFailedToLoad(this, life, error); });
    _closedHandler = ad->OnAdFullScreenContentClosed.Add([this, life] { HandleAdClosed(this, life); });
}

void AdInterstitial::InternalShowAd()
{
    if (ad && ad->CanShowAd()) {
        ad->Show();
    } else {
        // This runs inside ShowAd itself, so the completion must be set before the show.
        Complete(AdState::AdClosed, "");
    }
}

void AdInterstitial::InternalDestAd() { Complete(AdState::AdClosed, ""); }

void AdInterstitial::HandleAdFailedToLoad(AdInterstitial* self, std::weak_ptr<const void> life, const AdError& error)
{
    Log::Write("AD Interstitial = Failed To Load Ad: " + error.GetMessage());
    // The message is copied because the queued step runs after the error reference may have ended.
    MainThreadRunner::RunMethod([self, life, message = error.GetMessage()] {
        if (!life.expired()) {
            self->Complete(AdState::AdShowingFailed, message);
        }
    });
}

void AdInterstitial::HandleAdClosed(AdInterstitial* self, std::weak_ptr<const void> life)
{
    MainThreadRunner::RunMethod([self, life] {
        if (!life.expired()) {
            self->Complete(AdState::AdClosed, "");
        }
    });
}
