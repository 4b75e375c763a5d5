#include "session/ShareComponent.h"

#include "online/Analytics.h"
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
