#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class GamePanelSliderEvents;
class Slider;
class Text;
struct PointerEventData;

// The session length in whole seconds. Each step of a drag stores the value and
// reports it in the background, in order; the label follows at once.
class GamePanelDuration : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> durationValue;
    Handle<Slider> durationSlider;
    Handle<GamePanelSliderEvents> durationSliderEvents;

    void DurationChange(float value);
    // Shows a slider value on the label and stores it; shared with the one-page settings view.
    static void Apply(Text* label, float value);
    void OnSlideEnd(PointerEventData& eventData, float value);

protected:
    void Awake() override;
};
