#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/UiEvent.h"

class Slider;

// Tells when the player lets go of the slider on its own object, with the value the
// slider then holds; a tap that moved nothing is reported too.
class GamePanelSliderEvents : public Component, public IPointerUpHandler {
public:
    using PointerUpEventHandler = std::function<void(PointerEventData&, float)>;

    UiEvent<PointerEventData&, float> OnPointerUpEvent;

    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    Handle<Slider> _slider;
};
