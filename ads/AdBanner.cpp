#include "ads/AdBanner.h"

#include "ads/AdUnitIds.h"
#include "frame/MainThreadRunner.h"
#include "platform/core/Log.h"

AdBanner::AdBanner() : AdBanner(AdSize::AnchoredAdaptiveFullWidth(), AdPosition::Bottom) {}

AdBanner::AdBanner(AdSize size, AdPosition position)
    : BannerIdAndroid(AdUnitIds::Get("bannerAndroid")), BannerIdIOS(AdUnitIds::Get("bannerIOS")),
      BannerIdAndroidTest(AdUnitIds::Get("bannerAndroidTest")), BannerIdIOSTest(AdUnitIds::Get("bannerIOSTest")),
      adSize(size), adPosition(position)
{}

AdBanner::AdBanner(AdSize size, int x, int y) : AdBanner(size, AdPosition::Bottom)
{
    xyPosition = true;
    xPosition = x;
    yPosition = y;
}

void AdBanner::InternalRequestAd()
{
    if (adLoaded && ad) {
        ad->Show();
    } else if (!adLoading && ConsentAllowsAds()) {
        ad = xyPosition ? BannerView::Create(AdId(), adSize, xPosition, yPosition)
                        : BannerView::Create(AdId(), adSize, adPosition);
        // The kit answers on its own thread; the answer is handled on the main thread,
        // for this view only, and only while this banner exists.
        std::weak_ptr<BannerView> view = ad;
        auto life = Lifetime();
        ad->OnBannerAdLoaded.Add([this, view, life] {
            MainThreadRunner::RunMethod([this, view, life] {
                if (!life.expired()) {
                    HandleAdLoad(view.lock());
                }
            });
        });
        ad->OnBannerAdLoadFailed.Add([this, view, life](AdError error) {
            MainThreadRunner::RunMethod([this, view, life, error] {
                if (!life.expired()) {
                    HandleAdFailedToLoad(view.lock(), error);
                }
            });
        });
        ad->LoadAd(Request());
        adLoading = true;
    }
    adHide = false;
}

void AdBanner::InternalHideAd()
{
    // Whatever view exists is hidden, loaded or not, so no strip outlives its screen.
    if (ad) {
        ad->Hide();
    }
    adHide = true;
}

void AdBanner::HandleAdLoad(const std::shared_ptr<BannerView>& view)
{
    if (!view || view != ad) {
        return;
    }
    // The kit shows a freshly loaded banner by itself.
    if (adHide) {
        ad->Hide();
    }
    adLoaded = true;
}

void AdBanner::HandleAdFailedToLoad(const std::shared_ptr<BannerView>& view, const AdError& error)
{
    Log::Write("AD Banner = Handle Ad Failed To Load: " + error.GetMessage());
    if (!view || view != ad) {
        return;
    }
    // A failed view is done with: the next request makes a new one in its place.
    ad->Destroy();
    ad = nullptr;
    adLoading = false;
    adLoaded = false;
}
