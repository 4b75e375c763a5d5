#pragma once

#include "platform/ui/Text.h"

// A rich-text label placed in the scene. Its markup is always read.
class RichTextLabel : public Text {
public:
    RichTextLabel() { SetRichText(true); }
};
