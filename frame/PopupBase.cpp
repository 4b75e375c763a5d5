/*
 * Wires a popup's two buttons and the back key to overridable handlers, which run whatever
 * callback is stored at the moment of the click, so callers may set callbacks after creation.
 */
#include "frame/PopupBase.h"

#include "frame/PopupManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"

void PopupBase::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, okBtn, noBtn); }

void PopupBase::Awake()
{
    OnCreate();
    // A subclass that overrides Awake without calling this one gets neither the button wiring nor
    // the back action.
    PopupManager::SetBackAction(*this, [this] { OnBackKey(); });
}

void PopupBase::OnBackKey() { PopupManager::Hide(); }

void PopupBase::OnCreate()
{
    // Through the overridable handlers, so a subclass receives the clicks.
    if (okBtn) {
        okBtn->OnClick().AddListener([this] { OnClickOk(); });
    }
    if (noBtn) {
        noBtn->OnClick().AddListener([this] { OnClickNo(); });
    }
}

IPopupBase* PopupBase::SetOkCallback(std::function<void()> callback)
{
    okCallback = std::move(callback);
    return this;
}

IPopupBase* PopupBase::SetNoCallback(std::function<void()> callback)
{
    noCallback = std::move(callback);
    return this;
}

void PopupBase::OnClickOk()
{
    if (okCallback) {
        okCallback();
    }
}

void PopupBase::OnClickNo()
{
    if (noCallback) {
        noCallback();
    }
}
