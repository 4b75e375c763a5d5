#pragma once

#include "home/RankBubbleView.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Button.h"

class FieldReader;

// The home screen's way to today's leaderboard, with the rank bubble refreshed at the
// start and on every return to the foreground.
class HomeLeaderboard : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Button> leaderboardBtn;
    Handle<RankBubbleView> rankBubble;

    Task<void> InitLeaderboard();
    void OnClickLeaderboard();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    // True once one leaderboard button has waited for the server time in this process.
    static inline bool _isCheckServerTime = false;
};
