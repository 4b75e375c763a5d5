#pragma once

// The settings the engine reads, each read afresh at every call so that a change
// takes effect at the next use.
class NBackSettings {
public:
    // "nlevel"; a stored level below 1 (also a missing or unreadable one) plays as 1,
    // since no trial N back exists otherwise.
    static int NLevel();
    // "duration", whole seconds.
    static int Duration();
    // "interval", seconds.
    static double Interval();
    // The packaged bounds of N.
    static int NLevelMinimum();
    static int NLevelMaximum();
};
