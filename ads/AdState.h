#pragma once

// What an ad's completion reports.
enum class AdState {
    Invalid = 0,
    AdLoaded = 1,
    AdLoadedFailed = 2,
    AdShowing = 3,
    AdShowingFailed = 4,
    AdClosed = 5,
    AdClosedReward = 6,
    AdClosedApplication = 7,
};
