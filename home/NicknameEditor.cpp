#include "home/NicknameEditor.h"

#include "frame/PopupManager.h"
#include "platform/scene/GameObject.h"

void NicknameEditor::Open(std::function<void()> onOk)
{
    ::GameObject* popup = PopupManager::Show(TEMPLATE_NAME, PopupManager::POPUP_FOLDER);
    if (!popup) {
        return;
    }
    if (auto* base = popup->GetComponent<PopupBase>()) {
        base->SetOkCallback(std::move(onOk));
    }
}
