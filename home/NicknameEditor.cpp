/*
 * Shows the nickname popup and hands it the callback; if no popup comes back, `onOk` is dropped
 * without being called.
 */
#include "home/NicknameEditor.h"

#include "frame/PopupManager.h"
#include "online/PopupNickname.h"

void NicknameEditor::Open(std::function<void()> onOk)
{
    if (auto* popup = PopupManager::Show<PopupNickname>(PopupNickname::NAME, PopupManager::POPUP_FOLDER)) {
        popup->SetOkCallback(std::move(onOk));
    }
}
