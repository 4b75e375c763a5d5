#pragma once

#include "platform/ui/Text.h"

// A rich-text label on an interface canvas. Its markup is always read.
class CanvasRichTextLabel : public Text {
public:
    CanvasRichTextLabel() { SetRichText(true); }
};
