#pragma once

#include "engine/ExamScoreTotal.h"

// The result screen's events, banded by the session's total percentage.
class ResultAnal {
public:
    ResultAnal() = default;
    explicit ResultAnal(const ExamScoreTotal& score) : examScore(score) {}

    ExamScoreTotal examScore;

    // "tryAgain_resultPerfect", "tryAgain_resultPass" or "tryAgain_resultFail"; nothing
    // for a session without a percentage.
    void SendPlay() const;
    // The same bands for a share, in single precision.
    void SendShare() const;
};
