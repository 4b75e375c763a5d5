/*
 * Keeps the observer list in step with the component's active state. The flag lets disable,
 * destroy and the destructor all call Leave, while only the first removes the observer.
 */
#include "localisation/LocalizeComponent.h"

#include "localisation/LocalizeManager.h"

LocalizeComponent::~LocalizeComponent() { Leave(); }

void LocalizeComponent::OnEnable()
{
    Draw();
    LocalizeManager::AddObserver(*this);
    _registered = true;
}

void LocalizeComponent::OnDisable() { Leave(); }

void LocalizeComponent::OnDestroy() { Leave(); }

void LocalizeComponent::Leave()
{
    if (_registered) {
        LocalizeManager::RemoveObserver(*this);
        _registered = false;
    }
}
