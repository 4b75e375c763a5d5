#pragma once

#include <functional>

#include "frame/IPopupBase.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;

// The base of popups with an OK and a No button. A click runs the callback and leaves
// the popup open: the callback or a subclass closes it.
class PopupBase : public Component, public IPopupBase {
public:
    Handle<Button> okBtn;
    Handle<Button> noBtn;

    IPopupBase* SetOkCallback(std::function<void()> callback) override;
    IPopupBase* SetNoCallback(std::function<void()> noCallback) override;

    virtual void OnClickOk();
    virtual void OnClickNo();
    // The back key: closes the popup unanswered, running neither callback.
    virtual void OnBackKey();

    // The template fields, for this type and its subclasses.
    void ReadFields(FieldReader& fields);

protected:
    // Runs once, when the popup object is created.
    virtual void OnCreate();
    void Awake() override;

    std::function<void()> okCallback;
    std::function<void()> noCallback;
};
