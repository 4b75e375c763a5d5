#pragma once

#include <memory>
#include <vector>

#include "home/NoteBubbleAnimation.h"
#include "online/ILeaderboardService.h"
#include "online/Score.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

class FieldReader;

// The player's place among today's ten best by points, in a bubble that pops in when
// the place is new.
class RankBubbleView : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr int TOP_COUNT = 10;

    Handle<NoteBubbleAnimation> bubble;
    Handle<Text> rankTxt;
    std::shared_ptr<ILeaderboardService> leadService;

    // Fetches today's board and shows the place. Of two calls in flight, only the one
    // started last applies its answer; a failed fetch changes nothing.
    void Init();
    void InitServices();

    // The place of the player's own entry, 0 first; -1 when absent or without a document id.
    static int IndexOfPlayer(const std::vector<Score>& scores);

protected:
    void Awake() override;

private:
    Task<void> Refresh();
    void Show(int index);

    int currentRank = -1;
    int _latestRequest = 0;
};
