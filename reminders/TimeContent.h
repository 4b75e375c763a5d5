#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "reminders/TimePeriod.h"

class FieldReader;
class Text;

// One item of a time picker's wheel: it writes its own hour or minute when made.
class TimeContent : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Text> timeText;
    TimePeriod timePeriod;

protected:
    void Awake() override;
};
