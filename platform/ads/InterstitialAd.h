#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/KitEvent.h"

// A full-screen ad of the ads kit, good for one show. While it is on show it covers
// the whole interface on the kit's canvas and takes every tap and the back key; its
// close button (or the back key) closes it. Its events come on the kit thread.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;

    // The answer comes on the kit thread: an ad, or nothing and an error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    KitEvent<AdError> OnAdFullScreenContentFailed;
    KitEvent<> OnAdFullScreenContentClosed;

    bool CanShowAd() const;
    void Show();
    void Destroy();

    // The player's close, from the kit's canvas.
    void Close();

    const std::string& AdUnitId() const { return _adUnitId; }
    int Id() const { return _id; }
    bool IsShowing() const;
    bool IsDestroyed() const;

    // The ad that covers the screen now, if any.
    static std::shared_ptr<InterstitialAd> Showing();

    InterstitialAd(std::string adUnitId, int id);

private:
    void Cover();

    const std::string _adUnitId;
    const int _id;
    mutable std::mutex _mutex;
    bool _shown = false; // Show was called: an ad shows once
    bool _showing = false;
    bool _destroyed = false;
};
