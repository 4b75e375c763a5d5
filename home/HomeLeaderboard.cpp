#include "home/HomeLeaderboard.h"

#include <exception>
#include <string>

#include "frame/PopupManager.h"
#include "online/Analytics.h"
#include "online/LeaderboardData.h"
#include "online/NServerTime.h"
#include "online/PopupLeaderboardView.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"

void HomeLeaderboard::Awake()
{
    if (leaderboardBtn) {
        Handle<HomeLeaderboard> self(this);
        leaderboardBtn->OnClick().AddListener([self] {
            if (self) {
                self->OnClickLeaderboard();
            }
        });
    }
}

void HomeLeaderboard::Start() { InitLeaderboard().Forget(); }

void HomeLeaderboard::OnApplicationPause(bool paused)
{
    if (!paused && rankBubble) {
        rankBubble->Init();
    }
}

Task<void> HomeLeaderboard::InitLeaderboard()
{
    Handle<HomeLeaderboard> self(this);
    if (!_isCheckServerTime) {
        try {
            co_await NServerTime::CheckServerTime();
        } catch (const std::exception& e) {
            // The bubble stays hidden until a resume or the next home screen.
            Log::Warning(std::string("The home leaderboard could not check the server time: ") + e.what());
            co_return;
        }
        _isCheckServerTime = true;
    }
    if (!self) {
        co_return;
    }
    if (rankBubble) {
        rankBubble->Init();
    }
    // What the button opens, readied while home stands: the popup's own read then finds
    // the store warm and its rows come a frame sooner. After the bubble's read, which the
    // worker runs first.
    LeaderboardData::ReadAhead(PeriodType::Daily, ScoreType::Points, PopupLeaderboardView::RANK_COUNT).Forget();
}

void HomeLeaderboard::OnClickLeaderboard()
{
    Analytics::SendEvent("leaderboard_home");
    PopupManager::ShowLeaderboard(PeriodType::Daily, ScoreType::Points, {}, true);
}

void HomeLeaderboard::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, leaderboardBtn, rankBubble); }
