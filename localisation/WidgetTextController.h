#pragma once

#include <string>

#include "localisation/LocalizeTextComponent.h"
#include "platform/scene/Handle.h"

// A text component for one kind of text widget W, found on its own object.
template <typename W>
class WidgetTextController : public LocalizeTextComponent {
public:
    // The widget, taken from the component's own object on first use and then kept.
    W* GetText()
    {
        if (!widgetCache) {
            widgetCache = GetComponent<W>();
        }
        return widgetCache.Get();
    }

protected:
    Handle<W> widgetCache;

    void SetWidgetText(const std::string& text) override
    {
        if (W* widget = GetText()) {
            widget->SetText(text);
        }
    }
};
