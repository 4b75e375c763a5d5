/*
 * Hands out the kind bits behind typed lookups, and answers for the transform and the name through
 * the owner, so a component without an owner gives a null transform and an empty name.
 */
#include "platform/scene/Component.h"

#include <atomic>
#include <stdexcept>

#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/RectTransform.h"

Component::Kinds Component::NewKind()
{
    static std::atomic<int> next = 0;
    const int bit = next++;
    // Kinds is 32 bits wide, so only bits 0 to 31 exist and a larger shift would be undefined.
    if (bit >= 32) {
        throw std::logic_error("no component kind bit is left");
    }
    return Kinds{1} << bit;
}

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
    // Without an owner only the flag changes, and no lifecycle call follows.
    if (_owner) {
        Lifecycle::EnableChanged(this);
    }
}

bool Component::IsActiveAndEnabled() const { return _enabled && _onEnableCalled; }

bool Component::IsDestroyed() const { return _destroyPending || (_owner && _owner->IsDestroyed()); }
