#pragma once

#include <string>

// The ad unit identifiers of the publisher's account, from the configuration's
// "ads.units" section ("bannerAndroid", "interstitialIOSTest", ...).
class AdUnitIds {
public:
    static std::string Get(const std::string& name);
};
