/*
 * Writes an item's hour or minute into its text once, in Awake. The number must be set before
 * that, since SetWheelValue changes only the number.
 */
#include "reminders/TimeContent.h"

#include "platform/scene/FieldReader.h"
#include "platform/ui/Text.h"

void TimeContent::Awake()
{
    if (timeText) {
        timeText->SetText(timePeriod.GetTime());
    }
}

void TimeContent::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, timeText);
    // The period is written flat in the template.
    fields.Read("value", timePeriod.value);
    fields.Read("timePeriodPoint", timePeriod.timePeriodPoint);
}
