#pragma once

#include <functional>

#include "ads/IAdBase.h"
#include "frame/IPausePopup.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class GameObject;
class Slider;
class Text;

// The popup of a paused game: continue from the first trial, change the interval, read
// the rules, or quit to the home screen.
class PauseView : public Component, public IPausePopup {
public:
    void ReadFields(FieldReader& fields);

    using Action = std::function<void()>;

    Handle<Text> levelTxt;
    Handle<Button> continueBtn;
    Handle<Button> helpBtn;
    Handle<Button> cancelBtn;
    // In tenths of a second.
    Handle<Slider> intervalSlider;
    Handle<Text> intervalTxt;
    Action onContinue;
    IAdBase<>* adRoulette = nullptr;

    // The ad, when there is one, is an interstitial.
    void Show(IPopupAd* adBase, Action callback) override;
    void OnSliderValueChanged(float value);
    void OnClickContinueButton();
    void OnClickHelpButton();
    void OnClickCancelButton();

    // "1.5": one decimal, whatever the locale.
    static std::string IntervalText(float interval);

protected:
    void Awake() override;
    void Update() override;

private:
    // The popup leaves once, by continue or by cancel, even when a tap and the back key
    // come in one frame: a second Hide would close what lies below.
    bool Leave();
    void InstallBack();

    bool _left = false;
    Handle<::GameObject> _rules;
    bool _rulesOpen = false;
};
