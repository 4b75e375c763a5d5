/*
 * Joins the two channels' scores into one session score, keeping both for the per-channel checks.
 */
#pragma once

#include "engine/ExamScore.h"

// The two channels' scores of a session.
struct ExamScoreTotal {
    ExamScore Sound;
    ExamScore Position;

    ExamScoreTotal() = default;
    ExamScoreTotal(const ExamScore& sound, const ExamScore& position) : Sound(sound), Position(position) {}

    float Score() const { return Sound.Score + Position.Score; }
    float Percentage() const
    {
        // Points are pooled before dividing, so the channel worth more weighs more: 80 of 100 and
        // 10 of 50 give 60, not the mean of 50.
        return (Sound.Score + Position.Score) / (Sound.ScoreTotal + Position.ScoreTotal) * 100.0f;
    }
};
