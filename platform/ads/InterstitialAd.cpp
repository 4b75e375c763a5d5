/*
 * Takes a full-screen ad through a single show: Load posts an answer with a new ad or an error,
 * Show marks the ad used and calls Cover at once or after a delay, and Close posts the closed
 * event. The ad on screen is kept in a shared weak pointer that Showing hands to the canvas, so
 * whoever loaded the ad must hold it while it is up. Showing takes the shared mutex first and the
 * ad's own second, so no method may nest them the other way round.
 */
#include "platform/ads/InterstitialAd.h"

#include <atomic>

#include "platform/ads/AdsFaults.h"
#include "platform/ads/KitCanvas.h"
#include "platform/ads/KitLog.h"
#include "platform/ads/KitThread.h"
#include "platform/ads/MobileAds.h"

namespace {

// Ids start at 1, which leaves 0 for the canvas to mean no ad.
std::atomic<int> g_nextId{1};

struct Cover {
    std::mutex mutex;
    std::weak_ptr<InterstitialAd> showing;
};

Cover& C()
{
    static Cover* c = new Cover();
    return *c;
}

} // namespace

InterstitialAd::InterstitialAd(std::string adUnitId, int id) : _adUnitId(std::move(adUnitId)), _id(id) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded)
{
    KitLog::Call("ads", "InterstitialAd.Load", {{"adUnitId", adUnitId}});
    const auto faults = AdsFaults::FromConfig();
    KitThread::Post(faults.latencySeconds, [adUnitId, onLoaded = std::move(onLoaded)] {
        std::string error;
        if (!MobileAds::IsInitialized()) {
            error = "the ads kit is not initialised";
        } else if (AdsFaults::FromConfig().interstitialLoadFails) {
            error = "no interstitial to fill the request";
        }
        if (!error.empty()) {
            KitLog::Callback("ads", "InterstitialAd.Loaded", {{"adUnitId", adUnitId}, {"message", error}});
            if (onLoaded) {
                onLoaded(nullptr, AdError(error));
            }
            return;
        }
        auto ad = std::make_shared<InterstitialAd>(adUnitId, g_nextId++);
        KitLog::Callback("ads", "InterstitialAd.Loaded", {{"adUnitId", adUnitId}, {"ad", ad->Id()}});
        // An ad that the callback does not keep is freed when this posted work ends, as nothing
        // else here holds a strong pointer to it.
        if (onLoaded) {
            onLoaded(ad, std::nullopt);
        }
    });
}

bool InterstitialAd::CanShowAd() const
{
    std::lock_guard lock(_mutex);
    const bool can = !_shown && !_destroyed && !AdsFaults::FromConfig().interstitialCannotShow;
    KitLog::Call("ads", "InterstitialAd.CanShowAd", {{"ad", _id}, {"answer", can}});
    return can;
}

void InterstitialAd::Show()
{
    KitLog::Call("ads", "InterstitialAd.Show", {{"ad", _id}});
    KitCanvas::Install();
    const auto faults = AdsFaults::FromConfig();
    std::string error;
    {
        std::lock_guard lock(_mutex);
        if (_destroyed) {
            error = "the interstitial was destroyed";
        } else if (_shown) {
            error = "the interstitial was already shown";
        } else if (faults.interstitialShowFails) {
            error = "the interstitial could not be shown";
        }
        // Set even on failure, in the same locked step as the tests. With a configured failure the
        // first Show reports that the ad could not be shown, and a second one that it was already
        // shown.
        _shown = true;
    }
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    if (!error.empty()) {
        KitThread::Post(faults.interstitialShowDelaySeconds, [self, error] {
            if (auto ad = self.lock()) {
                KitLog::Callback(
                    "ads", "InterstitialAd.OnAdFullScreenContentFailed", {{"ad", ad->Id()}, {"message", error}});
                ad->OnAdFullScreenContentFailed.Invoke(AdError(error));
            }
        });
        return;
    }
    // Zero covers within this call and a positive delay posts it; a negative one does neither, so
    // the ad counts as shown but no cover and no event follow.
    if (faults.interstitialShowDelaySeconds > 0) {
        KitThread::Post(faults.interstitialShowDelaySeconds, [self] {
            if (auto ad = self.lock()) {
                ad->Cover();
            }
        });
    } else if (faults.interstitialShowDelaySeconds == 0) {
        Cover();
    }
}

void InterstitialAd::Cover()
{
    {
        std::lock_guard lock(_mutex);
        // Destroy may have come during the delay.
        if (_destroyed) {
            return;
        }
        _showing = true;
    }
    KitLog::Callback("ads", "InterstitialAd.Showing", {{"ad", _id}});
    std::lock_guard lock(C().mutex);
    C().showing = weak_from_this();
}

void InterstitialAd::Close()
{
    {
        std::lock_guard lock(_mutex);
        // Testing and clearing the flag in one locked step makes a second close return here, so
        // the closed event is posted once.
        if (!_showing) {
            return;
        }
        _showing = false;
    }
    KitLog::Call("ads", "InterstitialAd.Close", {{"ad", _id}});
    {
        std::lock_guard lock(C().mutex);
        // Another ad may have covered the screen since; its entry must stay.
        if (C().showing.lock().get() == this) {
            C().showing.reset();
        }
    }
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    KitThread::Post(0, [self] {
        if (auto ad = self.lock()) {
            KitLog::Callback("ads", "InterstitialAd.OnAdFullScreenContentClosed", {{"ad", ad->Id()}});
            ad->OnAdFullScreenContentClosed.Invoke();
        }
    });
}

// Takes the cover away without raising the closed event.
void InterstitialAd::Destroy()
{
    KitLog::Call("ads", "InterstitialAd.Destroy", {{"ad", _id}});
    {
        std::lock_guard lock(_mutex);
        _destroyed = true;
        _showing = false;
    }
    std::lock_guard lock(C().mutex);
    if (C().showing.lock().get() == this) {
        C().showing.reset();
    }
}

bool InterstitialAd::IsShowing() const
{
    std::lock_guard lock(_mutex);
    return _showing;
}

bool InterstitialAd::IsDestroyed() const
{
    std::lock_guard lock(_mutex);
    return _destroyed;
}

std::shared_ptr<InterstitialAd> InterstitialAd::Showing()
{
    std::lock_guard lock(C().mutex);
    auto ad = C().showing.lock();
    // The entry can outlast the flag for a moment, as Close and Destroy clear _showing before they
    // take the shared mutex.
    return ad && ad->IsShowing() ? ad : nullptr;
}
