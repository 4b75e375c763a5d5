/*
 * Writes the two strings into the card's labels, skipping a handle that is unset.
 */
#include "platform/device/NotificationToast.h"

#include "platform/ui/Text.h"

void NotificationToast::Fill(const std::string& titleText, const std::string& bodyText)
{
    if (title) {
        title->SetText(titleText);
    }
    if (body) {
        body->SetText(bodyText);
    }
}
