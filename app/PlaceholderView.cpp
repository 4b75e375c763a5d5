/*
 * Counts the clicks on a button and shows the count in a label, both handles being bound to named
 * fields by Register.
 */
#include "app/PlaceholderView.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void PlaceholderView::Register()
{
    ComponentRegistry::Register<PlaceholderView>("PlaceholderView", [](PlaceholderView& v, FieldReader& f) {
        f.Ref("button", v.button);
        f.Ref("status", v.status);
    });
}

void PlaceholderView::Start()
{
    if (!button) {
        return;
    }
    button->OnClick().AddListener([this] {
        ++_taps;
        // The label is optional; the count goes up without it.
        if (status) {
            status->SetText(_taps == 1 ? "Tapped once" : "Tapped " + std::to_string(_taps) + " times");
        }
    });
}
