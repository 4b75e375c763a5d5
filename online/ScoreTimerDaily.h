#pragma once

#include "online/ScoreTimerBase.h"

// Counts down to the daily reset instant.
class ScoreTimerDaily : public ScoreTimerBase {
protected:
    DateTime TargetInstant() const override;
};
