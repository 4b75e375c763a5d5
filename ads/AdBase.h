#pragma once

#include <memory>
#include <string>

#include "ads/IAdBase.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/RequestConfiguration.h"

// The order of an ad's steps; each kind of ad fills them in on the kit.
template <typename T>
class AdBase : public IAdBase<T> {
public:
    using typename IAdBase<T>::CompleteAction;

    const CompleteAction& OnComplete() const override { return _onComplete; }
    void SetOnComplete(CompleteAction onComplete) override { _onComplete = std::move(onComplete); }
    std::shared_ptr<T> Ad() const override { return ad; }

    virtual std::string AdId() const = 0;

    void RequestAd() override
    {
        InternalCleansing();
        InternalRequestAd();
    }
    void ShowAd() override { InternalShowAd(); }
    void HideAd() override { InternalHideAd(); }
    void DestAd() override { InternalDestAd(); }
    void SetConfiguration() override { MobileAds::SetRequestConfiguration(InternalConfiguration()); }

protected:
    virtual void InternalRequestAd() = 0;
    virtual void InternalShowAd() = 0;
    virtual void InternalHideAd() = 0;
    virtual void InternalDestAd() = 0;
    virtual void InternalCleansing() = 0;
    virtual RequestConfiguration InternalConfiguration() { return RequestConfiguration{}; }
    virtual AdRequest Request() { return AdRequest{}; }

    // No ad is asked of the kit until the player's consent allows it.
    static bool ConsentAllowsAds() { return ConsentInformation::CanRequestAds(); }

    // Runs the completion, when one is set.
    void Complete(AdState state, const std::string& message)
    {
        if (_onComplete) {
            auto onComplete = _onComplete; // it may replace itself
            onComplete(state, message);
        }
    }

    // Expires with the ad, so that a kit answer queued for it does nothing once it is gone.
    std::weak_ptr<const void> Lifetime() const { return _life; }

    std::shared_ptr<T> ad;

private:
    CompleteAction _onComplete;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
