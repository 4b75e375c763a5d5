#pragma once

#include "engine/EnumQuestType.h"

// Starts and stops sessions and takes the presses.
class INBackExam {
public:
    virtual ~INBackExam() = default;
    // Starts a session, or restarts it from trial 1.
    virtual void Start() = 0;
    virtual void OnAnswer(EnumQuestType questType) = 0;
    // Ends the run without a result.
    virtual void Stop() = 0;
};
