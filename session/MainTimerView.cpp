/*
 * Counts the remaining time down by frame time and moves the slider after it. Initialize sets the
 * full duration, and stopping only holds the count, so a later start goes on from the time left.
 */
#include "session/MainTimerView.h"

#include "platform/core/EngineTime.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/Slider.h"

void MainTimerView::Initialize(float duration)
{
    _currentDuration = duration;
    if (slider) {
        // The maximum first, or the old one would clamp the value.
        slider->SetMaxValue(duration);
        slider->SetValue(duration);
    }
}

void MainTimerView::Update()
{
    if (!_start || !(_currentDuration > 0)) {
        return;
    }
    const auto dt = static_cast<float>(EngineTime::DeltaTime());
    const float previous = _currentDuration;
    _currentDuration -= dt;
    if (slider && dt > 0) {
        // Only the drawn value is smoothed, with _velocity carried from frame to frame; the count
        // itself loses exactly dt.
        slider->SetValue(ScrollPhysics::SmoothDamp(previous, _currentDuration, _velocity, 100 * dt, dt));
    }
}

void MainTimerView::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, slider); }
