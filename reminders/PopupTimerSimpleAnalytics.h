#pragma once

#include "reminders/PopupTimerSimple.h"

// The time picker that reports its OK.
class PopupTimerSimpleAnalytics : public PopupTimerSimple {
public:
    void OnClickOk() override;
};
