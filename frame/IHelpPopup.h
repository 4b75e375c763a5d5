#pragma once

#include <functional>

// The rules popup's view, as the popup manager opens it.
class IHelpPopup {
public:
    virtual ~IHelpPopup() = default;
    // Runs once the popup was left.
    virtual void SetOnBack(std::function<void()> callback) = 0;
};
