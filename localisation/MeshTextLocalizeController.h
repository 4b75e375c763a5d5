#pragma once

#include "localisation/WidgetTextController.h"
#include "platform/ui/TextMesh.h"

// Shows a text id in the interface language on the text mesh placed in the scene of its object.
class MeshTextLocalizeController : public WidgetTextController<TextMesh> {
public:
    Handle<TextMesh>& meshTextCache = widgetCache;
};
