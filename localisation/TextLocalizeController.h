#pragma once

#include "localisation/WidgetTextController.h"
#include "platform/ui/Text.h"

// Shows a text id in the interface language on the interface's text label of its object.
class TextLocalizeController : public WidgetTextController<Text> {
public:
    Handle<Text>& textCache = widgetCache;
};
