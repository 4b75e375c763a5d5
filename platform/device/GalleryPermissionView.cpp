#include "platform/device/GalleryPermissionView.h"

#include "platform/device/ViewFields.h"
#include "platform/ui/Button.h"

void GalleryPermissionView::ReadFields(GalleryPermissionView& view, FieldReader& fields)
{
    ViewFields::Require(fields, "allowButton", view.allowButton);
    ViewFields::Require(fields, "denyButton", view.denyButton);
}
