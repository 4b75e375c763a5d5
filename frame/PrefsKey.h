#pragma once

#include <string>

class PrefsKey {
public:
    // The same text as the result interstitial's key in the ad pool.
    static inline const std::string RESULT_AD = "result_ad";
};
