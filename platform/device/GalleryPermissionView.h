#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;

// The system's question whether the program may read the player's pictures, from its
// template; the gallery binds its answers.
class GalleryPermissionView : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/GalleryPermission";

    Handle<Button> allowButton;
    Handle<Button> denyButton;

    void ReadFields(FieldReader& fields);
};
