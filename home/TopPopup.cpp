/*
 * Compares the popup with the last active one; without a manager or an open popup the answer is
 * false.
 */
#include "home/TopPopup.h"

#include "frame/PopupManager.h"

bool TopPopup::Is(const GameObject* popup)
{
    auto* manager = PopupManager::Instance();
    if (!manager) {
        return false;
    }
    const auto actives = manager->Actives();
    return !actives.empty() && actives.back() == popup;
}
