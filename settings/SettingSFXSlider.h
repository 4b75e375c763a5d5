#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class Slider;
class Text;

// The volume of the game's sounds, in percent on its slider.
class SettingSFXSlider : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> text;
    Handle<Slider> slider;

    static std::string GetTextVolume(float volume);
    void SliderChanged(float value);

protected:
    void Awake() override;
};
