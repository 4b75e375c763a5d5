#pragma once

#include <functional>

#include "platform/ads/InitializationStatus.h"
#include "platform/ads/RequestConfiguration.h"

// The ads kit's start-up. Loads made before a successful initialisation fail, so no ad
// is served to a run that did not start the kit.
class MobileAds {
public:
    // The answer comes on the kit thread after the configured latency.
    static void Initialize(std::function<void(InitializationStatus)> onInitialized);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static void SetiOSAppPauseOnBackground(bool pause);

    static bool IsInitialized();
};
