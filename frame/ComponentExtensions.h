#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

class ComponentExtensions {
public:
    // Shows or hides the component's object; nothing for a missing or destroyed one.
    static void SetActive(const Component* component, bool state)
    {
        if (component && !component->IsDestroyed() && component->GameObject()) {
            component->GameObject()->SetActive(state);
        }
    }
    template <typename T>
    static void SetActive(const Handle<T>& component, bool state)
    {
        SetActive(component.Get(), state);
    }
};
