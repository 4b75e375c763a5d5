#pragma once

#include "frame/PopupBase.h"

// The offer after a session that reached today's leaderboard: OK opens the daily
// ranking by points, No goes back to the result. The opener's No callback runs once,
// after No or when the leaderboard opened by OK is left.
class PopupHasRank : public PopupBase {
public:
    void ShowLeaderboard();
    void Cancel();
    // Back is No: the opener's continuation must still run.
    void OnBackKey() override { Cancel(); }

protected:
    void OnCreate() override;

private:
    // A tap on each button in one frame must not close two popups.
    bool Leave();

    bool _left = false;
};
