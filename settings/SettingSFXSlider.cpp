/*
 * Shows the stored sound volume as a percentage and applies each move of the slider. The store and
 * the sound manager work with a fraction from 0 to 1, the slider and its text with percent, so a
 * stored 0.5 shows as 50.
 */
#include "settings/SettingSFXSlider.h"

#include <algorithm>

#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "frame/SoundManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "settings/GamePanelSfx.h"

std::string SettingSFXSlider::GetTextVolume(float volume) { return GamePanelSfx::GetTextVolume(volume); }

void SettingSFXSlider::Awake()
{
    const float volume = TableSetting::Read(TableSetting::SFX_VOLUME, "1").ChangeTypeValue<float>();
    if (text) {
        text->SetText(GetTextVolume(volume * 100));
    }
    if (slider) {
        // The first value comes without notice, so opening stores nothing.
        slider->SetValueWithoutNotify(volume * 100);
        slider->onValueChanged.AddListener([this](float value) { SliderChanged(value); });
    }
}

void SettingSFXSlider::SliderChanged(float value)
{
    if (text) {
        text->SetText(GetTextVolume(value));
    }
    // A slider value of 35 becomes 0.35; the clamp holds a value past the end, such as 120, at 1.
    const float volume = std::clamp(value / 100, 0.0f, 1.0f);
    TableSetting::Update(TableSetting::SFX_VOLUME, ValueText::FromFloat(volume));
    if (auto* sound = SoundManager::Instance()) {
        // The volume is set first, so the swipe that follows lets the player judge the new level.
        sound->SetSFXVolume(volume);
        sound->PlaySfxOneShot("SfxSwipe", 2);
    }
}

void SettingSFXSlider::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, text, slider); }
