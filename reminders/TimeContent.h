#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "reminders/TimePeriod.h"

class Text;

// One item of a time picker's wheel: it writes its own hour or minute when made.
class TimeContent : public Component {
public:
    Handle<Text> timeText;
    TimePeriod timePeriod;

protected:
    void Awake() override;
};
