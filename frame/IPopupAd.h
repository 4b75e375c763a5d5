#pragma once

// An ad that a caller hands to a popup through the popup manager. The manager only
// passes it on; the popup knows the ad's full kind.
class IPopupAd {
public:
    virtual ~IPopupAd() = default;
};
