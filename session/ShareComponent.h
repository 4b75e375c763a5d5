#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "session/ShareMobile.h"

class Button;
class FieldReader;

// A share button a screen template can carry, with its own sharer and event name.
class ShareComponent : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Button> shareBtn;
    std::string shareName;

    // The event goes out on every press, also one that a running capture ignores.
    void OnClickShare();

protected:
    void Awake() override;

private:
    ShareMobile _shareMobile;
};
