#pragma once

#include "frame/IPopupConfirm.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class Text;

// The general message dialog. Texts given as ids are looked up once, at the call, and
// do not follow a later change of language. A click runs its callback and leaves the
// dialog open.
class PopupConfirm : public Component, public IPopupConfirm {
public:
    Handle<Text> text;
    Handle<Text> okTxt;
    Handle<Text> noTxt;
    Handle<Button> okBtn;
    Handle<Button> noBtn;

    IPopupConfirm* Show(const std::string& message, const std::string& yesTxt, const std::string& naTxt, Action yes,
        Action no) override;
    IPopupConfirm* Show(EnumLocalizeName messageType, EnumLocalizeName yesType, EnumLocalizeName noType, Action yes,
        Action no) override;
    IPopupConfirm* SetMessage(const std::string& message) override;
    IPopupConfirm* SetMessage(EnumLocalizeName message) override;
    IPopupConfirm* SetOkText(const std::string& btnTxt) override;
    IPopupConfirm* SetOkText(EnumLocalizeName btnTxt) override;
    IPopupConfirm* SetNoText(const std::string& btnTxt) override;
    IPopupConfirm* SetNoText(EnumLocalizeName btnTxt) override;
    IPopupConfirm* SetOkCallback(Action callback) override;
    IPopupConfirm* SetNoCallback(Action callback) override;

    void OnClickOk();
    void OnClickNo();
    // The back key dismisses a dialog that offers a choice, unanswered; a dialog with
    // one answer only keeps waiting for it.
    void OnBackKey();

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;

    Action okCallback;
    Action noCallback;
};
