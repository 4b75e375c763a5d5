#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class GamePanelSliderEvents;
class Slider;
class Text;
struct PointerEventData;

// The time between trials; the slider holds tenths of a second. Each step of a drag
// stores the value and reports it in the background, in order.
class GamePanelInterval : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> intervalValue;
    Handle<Slider> intervalSlider;
    Handle<GamePanelSliderEvents> intervalSliderEvents;

    void IntervalChange(float value);
    // Shows a slider value on the label and stores it; shared with the one-page settings view.
    static void Apply(Text* label, float value);
    void OnSlideEnd(PointerEventData& eventData, float value);

protected:
    void Awake() override;
};
