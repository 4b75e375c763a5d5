#pragma once

#include "engine/INBackTimerView.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class Slider;

// The progress bar: full at a run's start, it runs down over the played duration.
class MainTimerView : public Component, public INBackTimerView {
public:
    void ReadFields(FieldReader& fields);

    Handle<Slider> slider;

    void Initialize(float duration) override;
    void StartTimer() override { _start = true; }
    void StopTimer() override { _start = false; }

protected:
    void Update() override;

private:
    bool _start = false;
    float _currentDuration = 0;
    float _velocity = 0;
};
