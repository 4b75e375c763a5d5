/*
 * Answers banner loads from configured faults and latency instead of fetching an ad. Create
 * registers a view for the canvas, LoadAd posts a delayed Answer, and a successful Answer starts a
 * refresh chain in which ScheduleRefresh and Answer follow each other. The flags and the
 * generation are guarded by the view's mutex, while the registry of weak pointers has its own. A
 * view must be held by a shared_ptr, since posted work finds it again through weak_from_this.
 */
#include "platform/ads/BannerView.h"

#include <atomic>

#include "platform/ads/AdsFaults.h"
#include "platform/ads/KitCanvas.h"
#include "platform/ads/KitLog.h"
#include "platform/ads/KitThread.h"
#include "platform/ads/MobileAds.h"

namespace {

std::atomic<int> g_nextId{1};

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<BannerView>> views;
};

Registry& R()
{
    // Allocated once and not deleted, so the mutex and the list still exist if another thread
    // calls in while statics are being destroyed.
    static Registry* r = new Registry();
    return *r;
}

nlohmann::json Describe(const BannerView& v)
{
    nlohmann::json j{
        {"view", v.Id()}, {"adUnitId", v.AdUnitId()}, {"width", v.Size().width}, {"height", v.Size().height}};
    if (v.HasXY()) {
        j["x"] = v.X();
        j["y"] = v.Y();
    } else {
        j["position"] = static_cast<int>(v.Position());
    }
    return j;
}

} // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position, bool hasXY, int x, int y)
    : _adUnitId(std::move(adUnitId)), _size(size), _position(position), _hasXY(hasXY), _x(x), _y(y), _id(g_nextId++)
{}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position)
{
    KitCanvas::Install();
    auto view = std::make_shared<BannerView>(std::move(adUnitId), size, position, false, 0, 0);
    KitLog::Call("ads", "BannerView.Create", Describe(*view));
    std::lock_guard lock(R().mutex);
    R().views.push_back(view);
    return view;
}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, int x, int y)
{
    KitCanvas::Install();
    // Bottom just fills the parameter: with hasXY set, Describe and the canvas go by x and y and
    // ignore the position.
    auto view = std::make_shared<BannerView>(std::move(adUnitId), size, AdPosition::Bottom, true, x, y);
    KitLog::Call("ads", "BannerView.Create", Describe(*view));
    std::lock_guard lock(R().mutex);
    R().views.push_back(view);
    return view;
}

// Walks the registry once, dropping entries whose view is gone or destroyed and returning strong
// pointers to the rest. IsDestroyed takes the view's mutex while the registry's is held, so code
// that holds a view's mutex must not lock the registry.
std::vector<std::shared_ptr<BannerView>> BannerView::LiveViews()
{
    std::vector<std::shared_ptr<BannerView>> out;
    std::lock_guard lock(R().mutex);
    auto& views = R().views;
    for (auto it = views.begin(); it != views.end();) {
        auto view = it->lock();
        if (!view || view->IsDestroyed()) {
            it = views.erase(it);
        } else {
            out.push_back(std::move(view));
            ++it;
        }
    }
    return out;
}

void BannerView::LoadAd(const AdRequest&)
{
    KitLog::Call("ads", "BannerView.LoadAd", {{"view", _id}});
    int generation = 0;
    {
        std::lock_guard lock(_mutex);
        if (_destroyed) {
            return;
        }
        // Two loads in a row get generations 1 and 2; when the answer for 1 arrives, 1 != 2 and it
        // returns without an event.
        generation = ++_generation;
    }
    std::weak_ptr<BannerView> self = weak_from_this();
    KitThread::Post(AdsFaults::FromConfig().latencySeconds, [self, generation] {
        if (auto view = self.lock()) {
            view->Answer(generation, false);
        }
    });
}

void BannerView::Answer(int generation, bool refresh)
{
    const auto faults = AdsFaults::FromConfig();
    std::string error;
    if (!MobileAds::IsInitialized()) {
        error = "the ads kit is not initialised";
    } else if (refresh ? faults.bannerRefreshFails : faults.bannerLoadFails) {
        error = refresh ? "no ad to refresh the banner with" : "no ad to fill the banner";
    }
    {
        std::lock_guard lock(_mutex);
        if (_destroyed || generation != _generation) {
            return;
        }
        if (error.empty()) {
            // A freshly loaded banner shows itself; a refresh keeps what the view was.
            if (!refresh) {
                _visible = true;
            }
            _loaded = true;
        } else if (!refresh) {
            _loaded = false;
        }
        // A failed refresh leaves the last ad on show, as a phone's kit does.
    }
    // Events are raised after the lock is released, because a handler may call Hide or Destroy,
    // which lock the same non-recursive mutex.
    if (error.empty()) {
        KitLog::Callback("ads", refresh ? "BannerView.Refreshed" : "BannerView.OnBannerAdLoaded", {{"view", _id}});
        OnBannerAdLoaded.Invoke();
    } else {
        KitLog::Callback(
            "ads", "BannerView.OnBannerAdLoadFailed", {{"view", _id}, {"message", error}, {"refresh", refresh}});
        OnBannerAdLoadFailed.Invoke(AdError(error));
    }
    // A failed load starts no refreshes, while a failed refresh keeps the chain going.
    if (error.empty() || refresh) {
        ScheduleRefresh(generation);
    }
}

// Posts a single round, and zero or less in the configuration turns refreshing off. A hidden view
// posts the next round with the same generation; if a LoadAd has come in between, Answer drops
// that generation and the chain ends there.
void BannerView::ScheduleRefresh(int generation)
{
    const double every = AdsFaults::FromConfig().bannerRefreshSeconds;
    if (every <= 0) {
        return;
    }
    std::weak_ptr<BannerView> self = weak_from_this();
    KitThread::Post(every, [self, generation] {
        auto view = self.lock();
        if (!view || view->IsDestroyed()) {
            return;
        }
        // Only a banner on show refreshes; a hidden one waits for the next round.
        if (view->IsShown()) {
            view->Answer(generation, true);
        } else {
            view->ScheduleRefresh(generation);
        }
    });
}

void BannerView::Show()
{
    KitLog::Call("ads", "BannerView.Show", {{"view", _id}});
    std::lock_guard lock(_mutex);
    _visible = true;
}

void BannerView::Hide()
{
    KitLog::Call("ads", "BannerView.Hide", {{"view", _id}});
    std::lock_guard lock(_mutex);
    _visible = false;
}

void BannerView::Destroy()
{
    KitLog::Call("ads", "BannerView.Destroy", {{"view", _id}});
    std::lock_guard lock(_mutex);
    // The generation need not change here, as Answer and ScheduleRefresh test for a destroyed view
    // themselves.
    _destroyed = true;
    _loaded = false;
    _visible = false;
}

bool BannerView::IsLoaded() const
{
    std::lock_guard lock(_mutex);
    return _loaded;
}

bool BannerView::IsShown() const
{
    std::lock_guard lock(_mutex);
    return _loaded && _visible && !_destroyed;
}

bool BannerView::IsDestroyed() const
{
    std::lock_guard lock(_mutex);
    return _destroyed;
}
