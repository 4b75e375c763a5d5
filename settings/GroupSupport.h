#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;

// Mail to support, and the store's review prompt.
class GroupSupport : public Component {
public:
    void ReadFields(FieldReader& fields);

    // The configuration key of the settings' support address; the home screen has its own.
    static constexpr const char* SUPPORT_MAIL = "links.settingsSupportMail";

    Handle<Button> contactBtn;
    Handle<Button> reviewBtn;

    void OnClickContactBtn();
    void OnClickReviewBtn();

protected:
    void Awake() override;
};
