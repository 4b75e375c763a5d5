#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/RectTransform.h"

Component::~Component() { Lifecycle::ComponentGone(this); }

RectTransform* Component::Transform() const { return _owner ? _owner->Transform() : nullptr; }

const std::string& Component::Name() const
{
    static const std::string none;
    return _owner ? _owner->Name() : none;
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (_owner) {
        Lifecycle::EnableChanged(this);
    }
}

bool Component::IsActiveAndEnabled() const { return _enabled && _onEnableCalled; }

bool Component::IsDestroyed() const { return _destroyPending || (_owner && _owner->IsDestroyed()); }
