#pragma once

#include "platform/core/Vector2.h"
#include "platform/ui/PointerEventData.h"

// A mouse wheel over the object; scroll views take it on a desktop.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData, Vector2 wheel) = 0;
};
