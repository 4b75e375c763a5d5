/*
 * Plays the release sound and wires sliders for the settings panels. Slider and events object are
 * bound independently, so a null one skips only its own listener; without a SoundManager the
 * release is silent.
 */
#include "settings/GamePanelSound.h"

#include "frame/SoundManager.h"
#include "platform/ui/Slider.h"
#include "settings/GamePanelSliderEvents.h"

void GamePanelSound::PlaySlideEnd()
{
    if (auto* sound = SoundManager::Instance()) {
        sound->PlayOneShot(sound->sfxAudio.Get(), SoundManager::GetAudio("SfxSwipe"), 2);
    }
}

void GamePanelSound::BindSlider(Slider* slider, GamePanelSliderEvents* events, float value,
    std::function<void(float)> onChange, std::function<void(PointerEventData&, float)> onRelease)
{
    if (slider) {
        slider->SetValueWithoutNotify(value);
        slider->onValueChanged.AddListener(std::move(onChange));
    }
    if (events) {
        events->OnPointerUpEvent.AddListener(std::move(onRelease));
    }
}
