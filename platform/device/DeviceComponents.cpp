#include "platform/device/DeviceComponents.h"

#include "platform/device/NotificationPermissionDialog.h"
#include "platform/device/NotificationToast.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void DeviceComponents::Register()
{
    ComponentRegistry::Register<NotificationPermissionDialog>("NotificationPermissionDialog",
        [](NotificationPermissionDialog& d, FieldReader& f) {
            f.Ref("allowButton", d.allowButton);
            f.Ref("denyButton", d.denyButton);
        });
    ComponentRegistry::Register<NotificationToast>("NotificationToast", [](NotificationToast& t, FieldReader& f) {
        f.Ref("title", t.title);
        f.Ref("body", t.body);
    });
}
