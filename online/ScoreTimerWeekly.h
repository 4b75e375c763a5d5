#pragma once

#include "online/ScoreTimerBase.h"

// Counts down to the weekly reset instant.
class ScoreTimerWeekly : public ScoreTimerBase {
protected:
    DateTime TargetInstant() const override;
};
