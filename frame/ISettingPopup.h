#pragma once

#include <functional>

// The settings popup's view, as the popup manager opens it.
class ISettingPopup {
public:
    virtual ~ISettingPopup() = default;
    // Runs once the popup was left.
    virtual void SetOnBackEvent(std::function<void()> callback) = 0;
};
