/*
 * Shows the stored session length on a label and slider and turns slider changes into queued
 * stores. Awake reads the value and binds the slider; from then on DurationChange hands each
 * change to the static Apply, which needs no component.
 */
#include "settings/GamePanelDuration.h"

#include <string>

#include "data/SettingJobQueue.h"
#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "online/Analytics.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "settings/GamePanelSliderEvents.h"
#include "settings/GamePanelSound.h"

void GamePanelDuration::Awake()
{
    // A drag just before this popup opened may still be storing.
    SettingJobQueue::WaitIdle();
    const int duration = TableSetting::Read(TableSetting::DURATION, "").ChangeTypeValue<int>();
    if (durationValue) {
        durationValue->SetText(std::to_string(duration));
    }
    // Binding does not notify, so DurationChange does not run for the first value and the label
    // has to be filled beforehand.
    GamePanelSound::BindSlider(
        durationSlider.Get(), durationSliderEvents.Get(), static_cast<float>(duration),
        [this](float value) { DurationChange(value); },
        [this](PointerEventData& eventData, float value) { OnSlideEnd(eventData, value); });
}

void GamePanelDuration::DurationChange(float value) { Apply(durationValue.Get(), value); }

void GamePanelDuration::Apply(Text* label, float value)
{
    if (label) {
        label->SetText(ValueText::FromFloat(value));
    }
    // The cast drops any fraction, so 90.0 is stored as "90", the whole number Awake reads back.
    const std::string stored = std::to_string(static_cast<int>(value));
    // The job holds its own copy of the text and no pointer to the label or the panel, so it may
    // run after both are gone.
    SettingJobQueue::Post([stored] {
        TableSetting::Update(TableSetting::DURATION, stored);
        Analytics::SendEvent("settings_adjustDuration");
    });
}

void GamePanelDuration::OnSlideEnd(PointerEventData&, float) { GamePanelSound::PlaySlideEnd(); }

void GamePanelDuration::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, durationValue, durationSlider, durationSliderEvents);
}
