/*
 * Shows the player's place on yesterday's board in a small popup. The close button and the back
 * action both run OnClickClose, so the two ways out cannot drift apart.
 */
#include "home/PopupYesterdayRank.h"

#include <string>

#include "frame/PopupManager.h"
#include "localisation/LocalizeManager.h"
#include "platform/scene/FieldReader.h"

void PopupYesterdayRank::Awake()
{
    // Registered apart from the button, so back works even when the template has no close button.
    PopupManager::SetBackAction(*this, [this] { OnClickClose(); });
    if (btnClose) {
        Handle<PopupYesterdayRank> self(this);
        btnClose->OnClick().AddListener([self] {
            if (self) {
                self->OnClickClose();
            }
        });
    }
}

// The rank is printed as given, with no offset: 3 becomes "#3" on its own line, so the caller must
// pass a place counted from 1.
void PopupYesterdayRank::SetRank(int rank)
{
    // In the interface language: the table's line on yesterday's board, then the place.
    if (textRank) {
        textRank->SetText(
            LocalizeManager::GetText(EnumLocalizeName::YESTERDAY_RANK_DESC) + "\n#" + std::to_string(rank));
    }
}

void PopupYesterdayRank::OnClickClose() { PopupManager::Instance()->HidePopup(); }

void PopupYesterdayRank::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, btnClose, textRank); }
