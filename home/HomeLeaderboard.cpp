#include "home/HomeLeaderboard.h"

#include <exception>
#include <string>

#include "frame/PopupManager.h"
#include "online/Analytics.h"
#include "online/NServerTime.h"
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
    if (!self || !rankBubble) {
        co_return;
    }
    rankBubble->Init();
}

void HomeLeaderboard::OnClickLeaderboard()
{
    Analytics::SendEvent("leaderboard_home");
    PopupManager::ShowLeaderboard(PeriodType::Daily, ScoreType::Points, {}, true);
}

void HomeLeaderboard::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, leaderboardBtn, rankBubble); }
