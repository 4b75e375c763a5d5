#include "online/PopupNickname.h"

#include "data/SQLiteDefault.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "frame/PopupManager.h"
#include "frame/TweenButton.h"
#include "online/Analytics.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

void PopupNickname::ReadFields(FieldReader& fields)
{
    PopupBase::ReadFields(fields);
    BRIMVALE_FIELDS(fields, nameField, tweenButton);
}

void PopupNickname::OnCreate()
{
    if (nameField) {
        // An empty stored name reads as the anonymous label, so the field starts with it.
        nameField->SetTextWithoutNotify(TableUser::Read().Nickname);
        nameField->onValueChanged.AddListener([this, life = Lifetime()](const std::string& text) {
            if (!life.expired()) {
                OnNameChanged(text);
            }
        });
        OnNameChanged(nameField->GetText());
    }
    PopupBase::OnCreate();
}

void PopupNickname::OnDisable()
{
    okCallback = nullptr;
    noCallback = nullptr;
}

void PopupNickname::OnNameChanged(const std::string& newName)
{
    // The only rule: not empty. Blanks are a name, and the field keeps the length.
    const bool any = !newName.empty();
    if (okBtn) {
        okBtn->SetInteractable(any);
    }
    if (tweenButton) {
        tweenButton->SetEnabled(any);
    }
}

void PopupNickname::OnClickOk()
{
    if (!nameField) {
        return;
    }
    Analytics::SendEvent("register_result");
    SQLiteDefault::db()->Execute("UPDATE UserTable SET Nickname=? WHERE Id=1", {SQLiteValue(nameField->GetText())});
    TableSetting::Update(TableSetting::INPUTTED_NICKNAME_DONE, "True");
    if (okCallback) {
        // A copy: the callback may close this popup, which clears the stored one.
        auto callback = okCallback;
        callback();
    }
    PopupManager::Hide();
}
