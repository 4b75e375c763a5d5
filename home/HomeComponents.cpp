/*
 * Enters the home screens' component types in the shared registry under text names, so that a
 * template can ask for a component by name without knowing its class.
 */
#include "home/HomeComponents.h"

#include "home/GoalBubbleView.h"
#include "home/HelpView.h"
#include "home/HomeLeaderboard.h"
#include "home/HomeSession.h"
#include "home/HomeShowYesterdayRank.h"
#include "home/HomeStartRemind.h"
#include "home/HomeView.h"
#include "home/LevelChangerView.h"
#include "home/NoteBubbleAnimation.h"
#include "home/PartHomeDailySessionInfoView.h"
#include "home/PopupYesterdayRank.h"
#include "home/ProfileView.h"
#include "home/RankBubbleView.h"
#include "home/ScreenSplashView.h"
#include "home/SessionBubbleAnimation.h"
#include "home/VersionView.h"
#include "platform/scene/ComponentRegistry.h"

void HomeComponents::Register()
{
    // The text matches the class name, but the compiler does not compare the two. Renaming a class
    // leaves its text as it was, and a changed text no longer matches the templates that use the
    // old one.
    ComponentRegistry::Register<ScreenSplashView>("ScreenSplashView");
    ComponentRegistry::Register<VersionView>("VersionView");
    ComponentRegistry::Register<HomeView>("HomeView");
    ComponentRegistry::Register<LevelChangerView>("LevelChangerView");
    ComponentRegistry::Register<HomeStartRemind>("HomeStartRemind");
    ComponentRegistry::Register<HelpView>("HelpView");
    ComponentRegistry::Register<ProfileView>("ProfileView");
    ComponentRegistry::Register<NoteBubbleAnimation>("NoteBubbleAnimation");
    ComponentRegistry::Register<SessionBubbleAnimation>("SessionBubbleAnimation");
    ComponentRegistry::Register<HomeSession>("HomeSession");
    // Works beside HomeSession, which writes the first goal text; this one rewrites it after a
    // language change.
    ComponentRegistry::Register<GoalBubbleView>("GoalBubbleView");
    ComponentRegistry::Register<PartHomeDailySessionInfoView>("PartHomeDailySessionInfoView");
    ComponentRegistry::Register<RankBubbleView>("RankBubbleView");
    ComponentRegistry::Register<HomeLeaderboard>("HomeLeaderboard");
    ComponentRegistry::Register<HomeShowYesterdayRank>("HomeShowYesterdayRank");
    // The popup that HomeShowYesterdayRank opens and hands the player's place.
    ComponentRegistry::Register<PopupYesterdayRank>("PopupYesterdayRank");
}
