#include "online/OnlineComponents.h"

#include "online/FirebaseManagerInit.h"
#include "online/HomeAnalytics.h"
#include "online/HomeCheckServerTime.h"
#include "online/LeaderboardLoading.h"
#include "online/PopupHasRank.h"
#include "online/PopupLeaderboardInitializeFilterBtnGroup.h"
#include "online/PopupLeaderboardView.h"
#include "online/PopupNickname.h"
#include "online/PopupScoreInfo.h"
#include "online/RankChecker.h"
#include "online/RankItemView.h"
#include "online/ScoreTimerDaily.h"
#include "online/ScoreTimerTextShower.h"
#include "online/ScoreTimerWeekly.h"
#include "platform/scene/ComponentRegistry.h"

void OnlineComponents::Register()
{
    ComponentRegistry::Register<FirebaseManagerInit>("FirebaseManagerInit");
    ComponentRegistry::Register<HomeCheckServerTime>("HomeCheckServerTime");
    ComponentRegistry::Register<HomeAnalytics>("HomeAnalytics");
    ComponentRegistry::Register<PopupLeaderboardView>("PopupLeaderboardView", PopupLeaderboardView::ReadFields);
    ComponentRegistry::Register<PopupLeaderboardInitializeFilterBtnGroup>(
        "PopupLeaderboardInitializeFilterBtnGroup", PopupLeaderboardInitializeFilterBtnGroup::ReadFields);
    ComponentRegistry::Register<LeaderboardLoading>("LeaderboardLoading", LeaderboardLoading::ReadFields);
    ComponentRegistry::Register<RankItemView>("RankItemView", RankItemView::ReadFields);
    ComponentRegistry::Register<ScoreTimerDaily>("ScoreTimerDaily", ScoreTimerBase::ReadFields);
    ComponentRegistry::Register<ScoreTimerWeekly>("ScoreTimerWeekly", ScoreTimerBase::ReadFields);
    ComponentRegistry::Register<ScoreTimerTextShower>("ScoreTimerTextShower", ScoreTimerTextShower::ReadFields);
    ComponentRegistry::Register<PopupNickname>("PopupNickname", PopupNickname::ReadFields);
    ComponentRegistry::Register<PopupScoreInfo>("PopupScoreInfo", PopupScoreInfo::ReadFields);
    ComponentRegistry::Register<RankChecker>("RankChecker");
    ComponentRegistry::Register<PopupHasRank>("PopupHasRank", PopupBase::ReadFields);
}
