#pragma once

#include "localisation/WidgetTextController.h"
#include "platform/ui/CanvasRichTextLabel.h"

// Shows a text id in the interface language on the rich-text label on a canvas of its object.
class RichTextCanvasLocalizeController : public WidgetTextController<CanvasRichTextLabel> {
public:
    Handle<CanvasRichTextLabel>& richTextCache = widgetCache;
};
