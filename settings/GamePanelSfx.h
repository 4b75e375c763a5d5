#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class GamePanelSliderEvents;
class Slider;
class Text;
struct PointerEventData;

// The sound volume; the slider holds percent. A change is stored and heard at once.
class GamePanelSfx : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> sfxText;
    Handle<Slider> sfxSlider;
    Handle<GamePanelSliderEvents> sfxSliderEvents;

    static std::string GetTextVolume(float volume);
    void SliderChanged(float value);
    void OnSliderEnd(PointerEventData& eventData, float value);

protected:
    void Awake() override;
};
