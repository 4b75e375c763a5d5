/*
 * Makes the device kits' component types known to ComponentRegistry by name. The permission dialog
 * and the toast also pass a function that fills their members from a FieldReader; the other types
 * are registered by name alone. The quoted names are separate from the C++ ones, so renaming a
 * class or member here does not rename what the data must say.
 */
#include "platform/device/DeviceComponents.h"

#include <algorithm>

#include "platform/device/GalleryPermissionView.h"
#include "platform/device/NotificationPermissionDialog.h"
#include "platform/device/NotificationToast.h"
#include "platform/device/PhotoGalleryView.h"
#include "platform/device/ReviewCardView.h"
#include "platform/device/ShareSheetView.h"
#include "platform/device/SystemText.h"
#include "platform/device/WebPageView.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void DeviceComponents::Register()
{
    ComponentRegistry::Register<NotificationPermissionDialog>(
        "NotificationPermissionDialog", [](NotificationPermissionDialog& d, FieldReader& f) {
            f.Ref("allowButton", d.allowButton);
            f.Ref("denyButton", d.denyButton);
            f.Ref("title", d.title);
            f.Ref("allowLabel", d.allowLabel);
            f.Ref("denyLabel", d.denyLabel);
            // The field is optional: without it `d.texts` stays as it was.
            if (const auto* texts = f.Raw("texts")) {
                if (!texts->is_object()) {
                    f.Fail("texts", "expected an object of languages");
                }
                for (const auto& [language, list] : texts->items()) {
                    // The array test comes first, and the strings are tested before the conversion
                    // below, which throws on other types. {"en": ["Allow?", "Yes", "No"]} passes,
                    // while a list of two fails with "en" in the message.
                    if (!list.is_array() || list.size() != 3 ||
                        !std::all_of(list.begin(), list.end(), [](const auto& t) { return t.is_string(); })) {
                        f.Fail("texts", language + ": expected the title, allow and deny texts");
                    }
                    d.texts[language] = list.get<std::vector<std::string>>();
                }
            }
        });
    ComponentRegistry::Register<NotificationToast>("NotificationToast", [](NotificationToast& t, FieldReader& f) {
        f.Ref("title", t.title);
        f.Ref("body", t.body);
    });
    ComponentRegistry::Register<SystemText>("SystemText");
    ComponentRegistry::Register<ShareSheetView>("ShareSheetView");
    ComponentRegistry::Register<WebPageView>("WebPageView");
    ComponentRegistry::Register<PhotoGalleryView>("PhotoGalleryView");
    ComponentRegistry::Register<GalleryPermissionView>("GalleryPermissionView");
    ComponentRegistry::Register<ReviewCardView>("ReviewCardView");
}
