#pragma once

#include <functional>

class IPopupAd;

// The pause popup's view, as the popup manager opens it.
class IPausePopup {
public:
    virtual ~IPausePopup() = default;
    virtual void Show(IPopupAd* adRoulette, std::function<void()> continueCallback) = 0;
};
