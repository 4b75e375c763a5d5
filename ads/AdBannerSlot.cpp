#include "ads/AdBannerSlot.h"

#include <memory>

#include "ads/AdBanner.h"
#include "ads/AdPool.h"
#include "platform/scene/FieldReader.h"

void AdBannerSlot::Awake()
{
    if (key.empty()) {
        return;
    }
    // The pool keeps the first banner under the key for the whole run.
    AdPool::instance().SetAd<BannerView>(key, std::make_unique<AdBanner>());
    if (auto* banner = AdPool::instance()[key]) {
        banner->RequestAd();
    }
}

void AdBannerSlot::OnDisable()
{
    if (auto* banner = key.empty() ? nullptr : AdPool::instance()[key]) {
        banner->HideAd();
    }
}

void AdBannerSlot::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, key); }
