/*
 * Links a press to its own sharer, then to analytics. An empty shareName sends no event, and
 * without a button no press is wired.
 */
#include "session/ShareComponent.h"

#include "online/Analytics.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"

void ShareComponent::Awake()
{
    if (shareBtn) {
        shareBtn->OnClick().AddListener([this] { OnClickShare(); });
    }
}

void ShareComponent::OnClickShare()
{
    _shareMobile.ShareScreen();
    if (!shareName.empty()) {
        Analytics::SendEvent(shareName);
    }
}

void ShareComponent::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, shareBtn, shareName); }
