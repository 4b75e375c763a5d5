#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/IWheelItem.h"
#include "reminders/TimePeriod.h"

class FieldReader;
class Text;

// One item of a time picker's wheel: it writes its own hour or minute when made.
class TimeContent : public Component, public IWheelItem {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> timeText;
    TimePeriod timePeriod;

    void SetWheelValue(int value) override { timePeriod.value = value; }

protected:
    void Awake() override;
};
