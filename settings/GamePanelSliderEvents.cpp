/*
 * Finds the slider on its own object in Awake and passes its current value to listeners on each
 * release.
 */
#include "settings/GamePanelSliderEvents.h"

#include "platform/ui/Slider.h"

void GamePanelSliderEvents::Awake() { _slider = Handle<Slider>(GetComponent<Slider>()); }

void GamePanelSliderEvents::OnPointerUp(PointerEventData& eventData)
{
    if (!_slider || OnPointerUpEvent.ListenerCount() == 0) {
        return;
    }
    OnPointerUpEvent.Invoke(eventData, _slider->Value());
}
