/*
 * Makes the localisation components available to templates under their class names. The strings
 * are what templates refer to, so they have to stay as they are when a class is renamed.
 */
#include "localisation/LocalizeComponents.h"

#include "localisation/ImageLocalizeController.h"
#include "localisation/MeshTextLocalizeController.h"
#include "localisation/RichTextCanvasLocalizeController.h"
#include "localisation/RichTextLocalizeController.h"
#include "localisation/TextLocalizeController.h"
#include "platform/scene/ComponentRegistry.h"

void LocalizeComponents::Register()
{
    ComponentRegistry::Register<TextLocalizeController>("TextLocalizeController");
    ComponentRegistry::Register<MeshTextLocalizeController>("MeshTextLocalizeController");
    ComponentRegistry::Register<RichTextLocalizeController>("RichTextLocalizeController");
    ComponentRegistry::Register<RichTextCanvasLocalizeController>("RichTextCanvasLocalizeController");
    // No reader function is passed here; the picture list is read by the class's own ReadFields.
    ComponentRegistry::Register<ImageLocalizeController>("ImageLocalizeController");
}
