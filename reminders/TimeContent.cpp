#include "reminders/TimeContent.h"

#include "platform/ui/Text.h"

void TimeContent::Awake()
{
    if (timeText) {
        timeText->SetText(timePeriod.GetTime());
    }
}
