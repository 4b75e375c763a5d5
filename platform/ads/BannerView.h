#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdError.h"
#include "platform/ads/AdPosition.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/KitEvent.h"

// A banner strip of the ads kit. Like a phone's, it shows itself once its ad has
// loaded, stays hidden after Hide until Show, and while shown refreshes its ad now and
// then; each load and refresh raises one of its two events on the kit thread. A
// destroyed view raises nothing more. The kit's canvas draws every shown view.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, int x, int y);

    KitEvent<> OnBannerAdLoaded;
    KitEvent<AdError> OnBannerAdLoadFailed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& AdUnitId() const { return _adUnitId; }
    AdSize Size() const { return _size; }
    AdPosition Position() const { return _position; }
    bool HasXY() const { return _hasXY; }
    int X() const { return _x; }
    int Y() const { return _y; }
    int Id() const { return _id; }

    bool IsLoaded() const;
    // Loaded, not hidden and not destroyed: what the kit's canvas draws.
    bool IsShown() const;
    bool IsDestroyed() const;

    // The views that are not destroyed and still held by someone.
    static std::vector<std::shared_ptr<BannerView>> LiveViews();

    BannerView(std::string adUnitId, AdSize size, AdPosition position, bool hasXY, int x, int y);

private:
    void Answer(int generation, bool refresh);
    void ScheduleRefresh(int generation);

    const std::string _adUnitId;
    const AdSize _size;
    const AdPosition _position;
    const bool _hasXY;
    const int _x;
    const int _y;
    const int _id;

    mutable std::mutex _mutex;
    bool _loaded = false;
    bool _visible = true;
    bool _destroyed = false;
    int _generation = 0; // each LoadAd supersedes the answers of the last
};
