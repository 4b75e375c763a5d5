#pragma once

#include <functional>
#include <vector>

#include "frame/IHelpPopup.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class GameObject;
class ScrollRect;

// The rules popup: the written rules in the interface language, a button for the
// tutorial video, and a banner at the foot.
class HelpView : public Component, public IHelpPopup {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* AD_NAME = "ad_help";

    // Runs once the popup was left by its back button or the back key.
    std::function<void()> OnBack;
    void SetOnBack(std::function<void()> callback) override { OnBack = std::move(callback); }

    Handle<Button> backBtn;
    Handle<Button> videoBtn;
    // [0] the rules for every language but Japanese, [1] the Japanese rules.
    std::vector<Handle<::GameObject>> helpViews;
    Handle<ScrollRect> scrollHelp;

    void OnClickTutorialVideoButton();
    void OnClickBack();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Leaving twice would close what lies below and run the back action again.
    bool _left = false;
};
