/*
 * Reads the view's two buttons from its template as required fields.
 */
#include "platform/device/GalleryPermissionView.h"

#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"

void GalleryPermissionView::ReadFields(FieldReader& fields)
{
    BRIMVALE_REQUIRED_FIELDS(fields, allowButton, denyButton);
}
