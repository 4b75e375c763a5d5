#include "online/OnlineComponents.h"

#include "online/FirebaseManagerInit.h"
#include "online/HomeAnalytics.h"
#include "online/HomeCheckServerTime.h"
#include "online/PopupHasRank.h"
#include "online/RankChecker.h"
#include "platform/scene/ComponentRegistry.h"

void OnlineComponents::Register()
{
    ComponentRegistry::Register<FirebaseManagerInit>("FirebaseManagerInit");
    ComponentRegistry::Register<HomeCheckServerTime>("HomeCheckServerTime");
    ComponentRegistry::Register<HomeAnalytics>("HomeAnalytics");
    ComponentRegistry::Register<RankChecker>("RankChecker");
    ComponentRegistry::Register<PopupHasRank>("PopupHasRank", PopupBase::ReadFields);
}
