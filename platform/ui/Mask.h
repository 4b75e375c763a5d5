#pragma once

#include "platform/scene/Component.h"

// Clips its children to its rectangle, like RectMask2D; its own graphic is drawn
// only when showMaskGraphic is set.
class Mask : public Component {
public:
    using KindRoot = Mask;
    Mask() { AddKind(KindOf<Mask>()); }

    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

private:
    bool _showMaskGraphic = true;
};
