#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Text;

// Keeps its object just after the end of a label's last line, so a unit ("%") follows
// a figure of any length. Both objects share a parent; only the horizontal place moves.
class FollowTextEnd : public Component {
public:
    Handle<Text> text;
    // Reference units between the text's end and this object's left edge.
    float gap = 0;

    // Moves the object now; it also moves every frame.
    void Follow();

protected:
    void LateUpdate() override { Follow(); }
};
