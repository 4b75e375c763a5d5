#pragma once

#include "localisation/WidgetTextController.h"
#include "platform/ui/RichTextLabel.h"

// Shows a text id in the interface language on the rich-text label placed in the scene of its object.
class RichTextLocalizeController : public WidgetTextController<RichTextLabel> {
public:
    Handle<RichTextLabel>& richTextCache = widgetCache;
};
