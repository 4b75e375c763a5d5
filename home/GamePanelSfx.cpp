/*
 * Shows a stored volume of 0 to 1 as 0 to 100 on a slider and its label, and passes slider changes
 * on to the label, the setting and the sound manager.
 */
#include "home/GamePanelSfx.h"

#include <algorithm>

#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "frame/SoundManager.h"
#include "home/GamePanelSound.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

std::string GamePanelSfx::GetTextVolume(float volume) { return ValueText::FromFloat(volume); }

void GamePanelSfx::Awake()
{
    const float volume = TableSetting::Read(TableSetting::SFX_VOLUME, "1").ChangeTypeValue<float>();
    if (sfxText) {
        sfxText->SetText(GetTextVolume(volume * 100));
    }
    GamePanelSound::BindSlider(
        sfxSlider.Get(), sfxSliderEvents.Get(), volume * 100, [this](float value) { SliderChanged(value); },
        [this](PointerEventData& eventData, float value) { OnSliderEnd(eventData, value); });
}

void GamePanelSfx::SliderChanged(float value)
{
    if (sfxText) {
        sfxText->SetText(GetTextVolume(value));
    }
    // A slider value of 75 becomes 0.75. The clamp keeps the stored and played volume within 0 to
    // 1 even for a slider value beyond 100.
    const float volume = std::clamp(value / 100, 0.0f, 1.0f);
    TableSetting::Update(TableSetting::SFX_VOLUME, ValueText::FromFloat(volume));
    if (auto* sound = SoundManager::Instance()) {
        sound->SetSFXVolume(volume);
    }
}

void GamePanelSfx::OnSliderEnd(PointerEventData&, float) { GamePanelSound::PlaySlideEnd(); }
