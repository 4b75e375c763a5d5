#pragma once

#include <string>

#include "ads/AdBase.h"
#include "platform/ads/AdPosition.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/BannerView.h"

// A banner strip. Its view is made once and kept across visits of its screen: the
// first request loads it, later requests show it again, and leaving the screen hides
// it. A view that fails, at its load or at a refresh, is destroyed, and the next
// request makes a new one.
class AdBanner : public AdBase<BannerView> {
public:
    const std::string BannerIdAndroid;
    const std::string BannerIdIOS;
    const std::string BannerIdAndroidTest;
    const std::string BannerIdIOSTest;

    // The kit's adaptive size at full width, at the bottom.
    AdBanner();
    AdBanner(AdSize size, AdPosition position);
    AdBanner(AdSize size, int x, int y);

    std::string AdId() const override { return BannerIdAndroid; }

    AdSize adSize;
    AdPosition adPosition = AdPosition::Bottom;
    bool xyPosition = false;
    int xPosition = 0;
    int yPosition = 0;
    bool adLoading = false;
    bool adLoaded = false;
    bool adHide = false;

protected:
    void InternalRequestAd() override;
    void InternalShowAd() override {}
    void InternalHideAd() override;
    void InternalDestAd() override {}
    void InternalCleansing() override {}

private:
    void HandleAdLoad(const std::shared_ptr<BannerView>& view);
    void HandleAdFailedToLoad(const std::shared_ptr<BannerView>& view, const AdError& error);
};
