#pragma once

#include "platform/ui/PointerEventData.h"

// Implemented by components that want this pointer event; the dispatcher finds the
// nearest such component at or above the object under the pointer.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
