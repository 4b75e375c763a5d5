#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class ConsentWrapper;
class FieldReader;

// The privacy-options row: shown while the consent kit asks for the options to be
// offered; its button opens the consent form again.
class GroupPrivacy : public Component {
public:
    void ReadFields(FieldReader& fields);

    // Its parent object is the row.
    Handle<Button> privacyOptionBtn;

    GroupPrivacy();
    ~GroupPrivacy() override;

    void ShowPrivacyOption();
    // Runs the consent flow; its answer shows or hides the button's parent, the row.
    static std::unique_ptr<ConsentWrapper> WatchRow(Handle<Button> privacyOptionBtn);

protected:
    void Awake() override;
    void Start() override;

private:
    std::unique_ptr<ConsentWrapper> _consent;
};
