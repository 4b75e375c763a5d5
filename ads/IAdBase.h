#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdState.h"
#include "frame/IPopupAd.h"

template <typename T = void>
class IAdBase;

// Every ad as the pool and the screens see it, whatever the kit's object behind it.
template <>
class IAdBase<void> : public IPopupAd {
public:
    using CompleteAction = std::function<void(AdState, std::string)>;

    ~IAdBase() override = default;

    virtual const CompleteAction& OnComplete() const = 0;
    virtual void SetOnComplete(CompleteAction onComplete) = 0;
    virtual void RequestAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    virtual void DestAd() = 0;
    virtual void SetConfiguration() = 0;
};

// An ad on one kind of kit object (a banner view, an interstitial).
template <typename T>
class IAdBase : public IAdBase<void> {
public:
    // The kit's object, or null before one exists.
    virtual std::shared_ptr<T> Ad() const = 0;
};
