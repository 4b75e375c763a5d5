/*
 * Shows the stored interval on a label and slider and queues a store for each change. The setting
 * is in seconds and the slider in tenths, so Awake multiplies by ten and Apply divides by ten; the
 * two factors must stay matched.
 */
#include "settings/GamePanelInterval.h"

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

void GamePanelInterval::Awake()
{
    // Apply stores through this queue, so a read before it is idle could still find the interval
    // from before the last drag.
    SettingJobQueue::WaitIdle();
    const float interval = TableSetting::Read(TableSetting::INTERVAL, "").ChangeTypeValue<float>();
    if (intervalValue) {
        intervalValue->SetText(ValueText::OneDecimal(interval));
    }
    // A stored 2.5 puts the slider at 25. The first value raises no change, so it is not stored
    // again.
    GamePanelSound::BindSlider(
        intervalSlider.Get(), intervalSliderEvents.Get(), interval * 10, [this](float value) { IntervalChange(value); },
        [this](PointerEventData& eventData, float value) { OnSlideEnd(eventData, value); });
}

void GamePanelInterval::IntervalChange(float value) { Apply(intervalValue.Get(), value); }

void GamePanelInterval::Apply(Text* label, float value)
{
    // Slider step 25 becomes 2.5, used for both label and store.
    const float interval = value / 10;
    if (label) {
        label->SetText(ValueText::OneDecimal(interval));
    }
    // Always a decimal point, whatever the locale: the session reads it back as a number.
    const std::string stored = ValueText::FromFloat(interval);
    SettingJobQueue::Post([stored] {
        TableSetting::Update(TableSetting::INTERVAL, stored);
        Analytics::SendEvent("settings_adjustSpeed");
    });
}

void GamePanelInterval::OnSlideEnd(PointerEventData&, float) { GamePanelSound::PlaySlideEnd(); }

void GamePanelInterval::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, intervalValue, intervalSlider, intervalSliderEvents);
}
