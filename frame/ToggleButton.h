/*
 * Declares a switch component whose scene fields describe its two looks and whose setters share
 * one path, with or without telling listeners.
 */
#pragma once

#include "platform/core/Color32.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiEvent.h"

class Button;
class FieldReader;
class Image;
class RectTransform;

// An on/off switch whose knob and background move to the new state over
// `transitionSpeed` seconds.
class ToggleButton : public Component {
public:
    void ReadFields(FieldReader& fields);

    // Carries the new value, and is raised even when that equals the old one, since Set does not
    // compare them.
    UiEvent<bool> ToggleEvent;

    // When true, waking applies isOn and notifies; when false, the look stays as the scene has it
    // until the first Set.
    bool init = false;
    bool isOn = false;
    Color32 backgroundColorOff{209, 217, 226, 255};
    Color32 backgroundColorOn{59, 130, 246, 255};
    Handle<RectTransform> transformPositionOff;
    Handle<RectTransform> transformPositionOn;
    float transitionSpeed = 1;
    Handle<Image> backgroundImage;
    Handle<Button> toggleBtn;
    Handle<RectTransform> toggleBtnTransform;

    void Set(bool value, bool notify);
    void SetValue(bool value) { Set(value, true); }
    void SetValueWithoutNotify(bool value) { Set(value, false); }
    void ToggleSwitch() { Set(!isOn, true); }

protected:
    void Awake() override;
};
