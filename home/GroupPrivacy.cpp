#include "home/GroupPrivacy.h"

#include "ads/ConsentWrapper.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

GroupPrivacy::GroupPrivacy() = default;
GroupPrivacy::~GroupPrivacy() = default;

void GroupPrivacy::Awake()
{
    if (privacyOptionBtn) {
        privacyOptionBtn->OnClick().AddListener([this] { ShowPrivacyOption(); });
    }
}

void GroupPrivacy::Start()
{
    // The wrapper answers on the main thread, and not at all once it is gone.
    _consent = std::make_unique<ConsentWrapper>(nullptr, nullptr, [button = privacyOptionBtn](bool show) {
        if (button && button->GameObject()->Parent()) {
            button->GameObject()->Parent()->SetActive(show);
        }
    });
    _consent->LoadAndShowConsentIfRequired();
}

void GroupPrivacy::ShowPrivacyOption() { ConsentWrapper::ConsentShowPrivacyOptions(); }
