#pragma once

#include <algorithm>
#include <cstdint>

// One channel's running tallies during a session.
struct CountScore {
    std::int32_t correct = 0; // presses judged Correct
    std::int32_t incorrect = 0; // matches left unanswered
    std::int32_t miss = 0; // presses judged Miss
    std::int32_t total = 0; // match trials shown, counted at the draw

    int Correct() const { return correct; }
    int Incorrect() const { return incorrect; }
    int Miss() const { return miss; }
    // The decided matches; one less than the field `total` when the last trial's match
    // was never answered.
    int Total() const { return correct + incorrect; }

    void SetCorrect(int add) { Set(correct, add); }
    void SetIncorrect(int add) { Set(incorrect, add); }
    void SetMiss(int add) { Set(miss, add); }
    void SetTotal(int add) { Set(total, add); }

    // Every add counts at least 1.
    static void Set(std::int32_t& score, int add) { score += std::max(add, 1); }
};
