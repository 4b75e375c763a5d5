#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Text;

// Labels that stand side by side, such as the buttons of a dialog, drawn at one size:
// each fits its own box, and all take the smallest of the sizes they fit at.
class TextSizeGroup : public Component {
public:
    std::vector<Handle<Text>> texts;

    // The size in pixels that every label of the group is drawn at, at this scale.
    int SharedSize(float scale) const;

protected:
    void Awake() override;
};
