/*
 * Shows the stored effect volume as a percentage and applies slider changes directly, without the
 * job queue the duration and interval panels use. Storage and SoundManager hold a fraction from 0
 * to 1, while slider and label hold percent, so Awake multiplies by 100 and SliderChanged divides
 * by it.
 */
#include "settings/GamePanelSfx.h"

#include <algorithm>
#include <cmath>

#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "frame/SoundManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "settings/GamePanelSliderEvents.h"
#include "settings/GamePanelSound.h"

// A stored fraction times 100 is seldom a whole number in a float (0.3 gives 30.000002):
// the label shows the whole percent.
std::string GamePanelSfx::GetTextVolume(float volume) { return std::to_string(std::lround(volume)); }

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
    // A slider at 30 gives 0.3. The clamp bounds what is stored and played: 120 would give 1.
    const float volume = std::clamp(value / 100, 0.0f, 1.0f);
    TableSetting::Update(TableSetting::SFX_VOLUME, ValueText::FromFloat(volume));
    // The volume is already stored here, so a missing SoundManager loses only the immediate
    // effect.
    if (auto* sound = SoundManager::Instance()) {
        sound->SetSFXVolume(volume);
    }
}

void GamePanelSfx::OnSliderEnd(PointerEventData&, float) { GamePanelSound::PlaySlideEnd(); }

void GamePanelSfx::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, sfxText, sfxSlider, sfxSliderEvents); }
