/*
 * Sends the player to a mail to support or to the review prompt, each from its own optional
 * button.
 */
#include "settings/GroupSupport.h"

#include "frame/ExternalAppReview.h"
#include "platform/core/AppConfig.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"

void GroupSupport::Awake()
{
    if (contactBtn) {
        contactBtn->OnClick().AddListener([this] { OnClickContactBtn(); });
    }
    if (reviewBtn) {
        reviewBtn->OnClick().AddListener([this] { OnClickReviewBtn(); });
    }
}

// The address is looked up on each press, under the settings' own key.
void GroupSupport::OnClickContactBtn() { UrlOpener::OpenURL("mailto:" + AppConfig::GetString(SUPPORT_MAIL)); }

// The temporary lasts only for this statement.
void GroupSupport::OnClickReviewBtn() { ExternalAppReview().ShowReview(); }

void GroupSupport::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, contactBtn, reviewBtn); }
