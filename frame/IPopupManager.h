#pragma once

#include <string>

class GameObject;

// Opens popups from templates onto a stack and closes the newest.
class IPopupManager {
public:
    virtual ~IPopupManager() = default;
    // The new popup, or null when the template does not exist.
    virtual GameObject* ShowPopup(const std::string& popupName, const std::string& path) = 0;
    virtual void HidePopup() = 0;
};
