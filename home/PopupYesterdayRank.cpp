#include "home/PopupYesterdayRank.h"

#include <string>

#include "frame/PopupManager.h"

void PopupYesterdayRank::Awake()
{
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

void PopupYesterdayRank::SetRank(int rank)
{
    // English in every interface language.
    if (textRank) {
        textRank->SetText("You ranked #" + std::to_string(rank) + " yesterday.\nNew day, new challenge!");
    }
}

void PopupYesterdayRank::OnClickClose() { PopupManager::Instance()->HidePopup(); }
