/*
 * Ties each online component class to the text name under which the component registry knows it.
 */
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
    // The name is a literal separate from the type, so renaming a class leaves its registered name
    // as it was, while changing the literal cuts off a template that still uses the old one. A new
    // component needs its header included above as well as a line here, because the class itself
    // is the template argument.
    ComponentRegistry::Register<FirebaseManagerInit>("FirebaseManagerInit");
    ComponentRegistry::Register<HomeCheckServerTime>("HomeCheckServerTime");
    ComponentRegistry::Register<HomeAnalytics>("HomeAnalytics");
    ComponentRegistry::Register<PopupLeaderboardView>("PopupLeaderboardView");
    ComponentRegistry::Register<PopupLeaderboardInitializeFilterBtnGroup>("PopupLeaderboardInitializeFilterBtnGroup");
    ComponentRegistry::Register<LeaderboardLoading>("LeaderboardLoading");
    ComponentRegistry::Register<RankItemView>("RankItemView");
    ComponentRegistry::Register<ScoreTimerDaily>("ScoreTimerDaily");
    ComponentRegistry::Register<ScoreTimerWeekly>("ScoreTimerWeekly");
    ComponentRegistry::Register<ScoreTimerTextShower>("ScoreTimerTextShower");
    ComponentRegistry::Register<PopupNickname>("PopupNickname");
    ComponentRegistry::Register<PopupScoreInfo>("PopupScoreInfo");
    ComponentRegistry::Register<RankChecker>("RankChecker");
    ComponentRegistry::Register<PopupHasRank>("PopupHasRank");
}
