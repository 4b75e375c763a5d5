#pragma once

// The verdict on a press or a trial.
enum class EnumQuestResult : int {
    Correct = 0, // a press on a trial that repeats the trial N back on that channel
    Miss = 1, // a press on a trial that does not, or while no trial N back exists
    Wrong = 2, // a repeat left unanswered, reported when the next trial starts
    Answered = 3, // a second press on the same channel within one trial
};
