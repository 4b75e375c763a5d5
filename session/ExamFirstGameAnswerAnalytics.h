#pragma once

#include "engine/EnumQuestResult.h"

// The hits of the sessions played before the install's first completed one.
class ExamFirstGameAnswerAnalytics {
public:
    ExamFirstGameAnswerAnalytics();

    // No session has been completed on this install yet.
    bool SendAnalytics;

    void SendPosition(EnumQuestResult result);
    void SendSound(EnumQuestResult result);
};
