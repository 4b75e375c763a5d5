#pragma once

// Registers the widgets for templates: slider, input field, scroll view, recycling
// list, snapping wheel, outline and the other labels. Called with the interface's own
// registration.
class WidgetComponents {
public:
    static void Register();
};
