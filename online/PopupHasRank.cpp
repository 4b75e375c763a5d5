#include "online/PopupHasRank.h"

#include <utility>

#include "frame/PopupManager.h"
#include "platform/ui/Button.h"

namespace {

// The daily ranking by points, scrolled once to the player; `end` runs when it is left.
// Until the leaderboard popup exists, nothing opens and the player goes on at once.
void OpenDailyLeaderboard(std::function<void()> end)
{
    if (!PopupManager::Instance()->ShowPopup(PopupManager::LEADERBOARD_NAME, PopupManager::POPUP_FOLDER)) {
        if (end) {
            end();
        }
    }
}

} // namespace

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
    OpenDailyLeaderboard(std::move(end));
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
