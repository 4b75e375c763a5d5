/*
 * Switches between a fixed label and a countdown when the filter group reports a choice. Start
 * subscribes to the group, and Init runs the same handler directly, so a first value can be
 * applied without a choice being made.
 */
#include "online/ScoreTimerTextShower.h"

#include "frame/ComponentExtensions.h"
#include "frame/FilterBtnGroup.h"
#include "online/ScoreTimerDaily.h"
#include "online/ScoreTimerWeekly.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Text.h"

void ScoreTimerTextShower::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, toggleGroup, textDefault, textTimer, timerDaily, timerWeekly);
}

void ScoreTimerTextShower::Start()
{
    if (toggleGroup) {
        toggleGroup->AddListener([life = Lifetime(), this](FilterBtnGroup* group, const std::string& value) {
            if (!life.expired()) {
                ToggleListener(group, value);
            }
        });
    }
}

void ScoreTimerTextShower::ToggleListener(FilterBtnGroup*, const std::string& value)
{
    const bool daily = value == "daily";
    const bool weekly = value == "weekly";
    // All four are set on each call, so the previous choice leaves nothing behind: "daily" shows
    // textTimer and timerDaily, and an unknown value shows textDefault alone.
    ComponentExtensions::SetActive(textDefault, !daily && !weekly);
    ComponentExtensions::SetActive(textTimer, daily || weekly);
    ComponentExtensions::SetActive(timerDaily, daily);
    ComponentExtensions::SetActive(timerWeekly, weekly);
    if (textDefault && textTimer) {
        textTimer->SetText(textDefault->GetText());
    }
}
