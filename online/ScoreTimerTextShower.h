#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class FilterBtnGroup;
class ScoreTimerDaily;
class ScoreTimerWeekly;
class Text;

// Shows the countdown that suits the chosen period, or the fixed label for all time.
class ScoreTimerTextShower : public Component {
public:
    Handle<FilterBtnGroup> toggleGroup;
    Handle<Text> textDefault;
    Handle<Text> textTimer;
    Handle<ScoreTimerDaily> timerDaily;
    Handle<ScoreTimerWeekly> timerWeekly;

    void ToggleListener(FilterBtnGroup* group, const std::string& value);
    void Init(const std::string& value) { ToggleListener(nullptr, value); }

    void ReadFields(FieldReader& fields);

protected:
    void Start() override;
};
