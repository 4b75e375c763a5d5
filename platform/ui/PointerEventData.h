#pragma once

#include "platform/core/Vector2.h"
#include "platform/scene/Handle.h"

class GameObject;

// One pointer's state as the handlers see it. Positions are window pixels, y down.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the last event of this pointer.
    Vector2 delta;
    // The object under the pointer when the event was raised.
    Handle<GameObject> pointerCurrentRaycast;
    // The handler that took the press, and the one that takes the drag.
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    // Marked by a handler that consumed the event.
    bool used = false;
};
