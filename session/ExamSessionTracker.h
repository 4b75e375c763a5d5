#pragma once

// The day streak and the day's session count of a finished session.
class ExamSessionTracker {
public:
    // By the device's local date: the streak counts days, not sessions.
    void TrackStreak();
    // By the stored server date.
    void TrackSession();
};
