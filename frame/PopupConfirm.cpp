/*
 * Fills a message dialog and routes its buttons and the back key. Both Show overloads end in the
 * string setters, which write the labels at once, and then store the two callbacks. A click runs
 * whatever callback is stored by then, so the callback setters also work on a dialog already
 * showing.
 */
#include "frame/PopupConfirm.h"

#include "frame/PopupManager.h"
#include "localisation/LocalizeManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// A template may leave a label out; its text is then dropped silently.
void SetLabel(const Handle<Text>& label, const std::string& value)
{
    if (label) {
        label->SetText(value);
    }
}

} // namespace

void PopupConfirm::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, text, okTxt, noTxt, okBtn, noBtn); }

void PopupConfirm::Awake()
{
    PopupManager::SetBackAction(*this, [this] { OnBackKey(); });
    if (okBtn) {
        okBtn->OnClick().AddListener([this] { OnClickOk(); });
    }
    if (noBtn) {
        noBtn->OnClick().AddListener([this] { OnClickNo(); });
    }
}

IPopupConfirm* PopupConfirm::Show(
    const std::string& message, const std::string& yesTxt, const std::string& naTxt, Action yes, Action no)
{
    SetMessage(message);
    SetOkText(yesTxt);
    SetNoText(naTxt);
    // Both are replaced even by empty ones, so a dialog shown again cannot run a callback from its
    // earlier showing.
    okCallback = std::move(yes);
    noCallback = std::move(no);
    return this;
}

IPopupConfirm* PopupConfirm::Show(
    EnumLocalizeName messageType, EnumLocalizeName yesType, EnumLocalizeName noType, Action yes, Action no)
{
    // Message first, then the two labels.
    const std::string message = LocalizeManager::GetText(messageType);
    const std::string ok = LocalizeManager::GetText(yesType);
    const std::string na = LocalizeManager::GetText(noType);
    return Show(message, ok, na, std::move(yes), std::move(no));
}

IPopupConfirm* PopupConfirm::SetMessage(const std::string& message)
{
    SetLabel(text, message);
    return this;
}

IPopupConfirm* PopupConfirm::SetMessage(EnumLocalizeName message)
{
    return SetMessage(LocalizeManager::GetText(message));
}

IPopupConfirm* PopupConfirm::SetOkText(const std::string& btnTxt)
{
    SetLabel(okTxt, btnTxt);
    return this;
}

IPopupConfirm* PopupConfirm::SetOkText(EnumLocalizeName btnTxt) { return SetOkText(LocalizeManager::GetText(btnTxt)); }

IPopupConfirm* PopupConfirm::SetNoText(const std::string& btnTxt)
{
    SetLabel(noTxt, btnTxt);
    return this;
}

IPopupConfirm* PopupConfirm::SetNoText(EnumLocalizeName btnTxt) { return SetNoText(LocalizeManager::GetText(btnTxt)); }

IPopupConfirm* PopupConfirm::SetOkCallback(Action callback)
{
    okCallback = std::move(callback);
    return this;
}

IPopupConfirm* PopupConfirm::SetNoCallback(Action callback)
{
    noCallback = std::move(callback);
    return this;
}

void PopupConfirm::OnClickOk()
{
    if (okCallback) {
        okCallback();
    }
}

void PopupConfirm::OnBackKey()
{
    // The No button decides whether there is a choice: if it is missing, or hidden by itself or
    // through a parent, the dialog stays. PressBack still returns true then, because an action was
    // found and run.
    if (noBtn && noBtn->GameObject()->ActiveInHierarchy()) {
        PopupManager::Hide();
    }
}

void PopupConfirm::OnClickNo()
{
    if (noCallback) {
        noCallback();
    }
}
