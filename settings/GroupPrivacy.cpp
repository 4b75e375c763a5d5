/*
 * Wires the options button in Awake and starts the consent flow in Start, keeping the wrapper in
 * _consent so that its answer can still arrive.
 */
#include "settings/GroupPrivacy.h"

#include "ads/ConsentWrapper.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

// Defined here, where ConsentWrapper is a complete type: the unique_ptr member cannot delete the
// forward-declared one.
GroupPrivacy::GroupPrivacy() = default;
GroupPrivacy::~GroupPrivacy() = default;

void GroupPrivacy::Awake()
{
    if (privacyOptionBtn) {
        privacyOptionBtn->OnClick().AddListener([this] { ShowPrivacyOption(); });
    }
}

void GroupPrivacy::Start() { _consent = WatchRow(privacyOptionBtn); }

std::unique_ptr<ConsentWrapper> GroupPrivacy::WatchRow(Handle<Button> privacyOptionBtn)
{
    // The wrapper answers on the main thread, and not at all once it is gone.
    auto consent = std::make_unique<ConsentWrapper>(nullptr, nullptr, [button = privacyOptionBtn](bool show) {
        if (button && button->GameObject()->Parent()) {
            button->GameObject()->Parent()->SetActive(show);
        }
    });
    consent->LoadAndShowConsentIfRequired();
    // The caller has to hold on to the result: dropping it ends the wait for the answer.
    return consent;
}

void GroupPrivacy::ShowPrivacyOption() { ConsentWrapper::ConsentShowPrivacyOptions(); }

void GroupPrivacy::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, privacyOptionBtn); }
