#pragma once

#include <functional>

#include "frame/ISettingPopup.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/tween/Tween.h"

class Button;
class FieldReader;
class GameObject;
class RectTransform;

// The settings popup: a main body with one button per panel, and a pane of panels
// that slides in from the right over it. Back closes the open panel, or the popup.
class PopupSettings : public Component, public ISettingPopup {
public:
    void ReadFields(FieldReader& fields);

    using Action = std::function<void()>;

    static constexpr const char* AD_NAME = "ad_setting";
    static constexpr double SLIDE_SECONDS = 0.3;
    // Between the main body and the edge once it has slid out.
    static constexpr float SLIDE_MARGIN = 25;

    Action OnBackEvent;
    void SetOnBackEvent(Action callback) override { OnBackEvent = std::move(callback); }

    Handle<Button> backBtn;
    Handle<Button> exitBtn;
    Handle<RectTransform> mainBody;
    Handle<RectTransform> mainPane;
    Handle<Button> gameBtn;
    Handle<Button> notificationBtn;
    Handle<Button> ruleBtn;
    Handle<::GameObject> gamePanel;
    Handle<::GameObject> notificationPanel;
    Handle<::GameObject> rulePanel;

    void OnClickBackBtn();
    void OnClickExitBtn();
    void OnClickGameBtn();
    void OnClickNotificationBtn();
    void OnClickRuleBtn();
    void ShowPanel();

    bool IsPanelOpen() const { return _isPanelOpen; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void OpenPanel(::GameObject* panel);
    void Close();
    // A slide still running ends, its completion included, before the next begins.
    void EndMoves();

    bool _isPanelOpen = false;
    Handle<::GameObject> _panelOpen;
    Tween _bodyMove;
    Tween _paneMove;
};
