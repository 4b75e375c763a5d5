#pragma once

#include <functional>

// A popup with an OK and a No button; both setters return the popup for chaining.
class IPopupBase {
public:
    virtual ~IPopupBase() = default;
    virtual IPopupBase* SetOkCallback(std::function<void()> callback) = 0;
    virtual IPopupBase* SetNoCallback(std::function<void()> noCallback) = 0;
};
