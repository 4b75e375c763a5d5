#include "engine/ExamScore.h"

ExamScore::ExamScore(const CountScore& count, int nLevel, float duration)
{
    const int h = count.correct;
    const int u = count.incorrect;
    const int f = count.miss;
    Correct = static_cast<float>(h);
    Incorrect = static_cast<float>(u);
    Miss = static_cast<float>(f);
    Total = static_cast<float>(h + u);

    // Each decided match is worth N / D * 100; a false alarm takes off half of that.
    // Without a hit, false alarms cannot push the score below zero, so it stays 0.
    if (h > 0) {
        Score =
            (static_cast<float>(h) + static_cast<float>(f) * -0.5f) * static_cast<float>(nLevel) / duration * 100.0f;
        if (Score < 0) {
            Score = 0;
        }
    }
    if (h + u > 0) {
        ScoreTotal = static_cast<float>((h + u) * nLevel) / duration * 100.0f;
    }
}
