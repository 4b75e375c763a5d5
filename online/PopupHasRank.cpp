#include "online/PopupHasRank.h"

#include <utility>

#include "frame/PopupManager.h"
#include "platform/ui/Button.h"

void PopupHasRank::OnCreate()
{
    // In place of the base's own handlers.
    if (okBtn) {
        okBtn->OnClick().AddListener([this] { ShowLeaderboard(); });
    }
    if (noBtn) {
        noBtn->OnClick().AddListener([this] { Cancel(); });
    }
}

bool PopupHasRank::Leave()
{
    if (_left) {
        return false;
    }
    _left = true;
    return true;
}

void PopupHasRank::ShowLeaderboard()
{
    if (!Leave()) {
        return;
    }
    auto end = std::move(noCallback);
    PopupManager::Hide();
    // Scrolled once to the player; its back button hands the player back to the opener.
    PopupManager::ShowLeaderboard(PeriodType::Daily, ScoreType::Points, std::move(end), true);
}

void PopupHasRank::Cancel()
{
    if (!Leave()) {
        return;
    }
    auto end = std::move(noCallback);
    if (end) {
        end();
    }
    PopupManager::Hide();
}
