#pragma once

#include "platform/scene/Component.h"

// Clips what is drawn below it, and what the pointer can reach there, to its rectangle.
class RectMask2D : public Component {
public:
    using KindRoot = RectMask2D;
    RectMask2D() { AddKind(KindOf<RectMask2D>()); }
};
