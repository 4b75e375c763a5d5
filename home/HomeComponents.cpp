#include "home/HomeComponents.h"

#include "home/HelpView.h"
#include "home/HomeStartRemind.h"
#include "home/HomeView.h"
#include "home/LevelChangerView.h"
#include "home/ScreenSplashView.h"
#include "home/VersionView.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

void HomeComponents::Register()
{
    ComponentRegistry::Register<ScreenSplashView>("ScreenSplashView");
    ComponentRegistry::Register<VersionView>("VersionView");
    ComponentRegistry::Register<HomeView>("HomeView", [](HomeView& v, FieldReader& f) {
        f.Ref("playGameBtn", v.playGameBtn);
        f.Ref("changerView", v.changerView);
        f.Ref("leaderboardBtn", v.leaderboardBtn);
        f.Ref("settingBtn", v.settingBtn);
        f.Ref("helpBtn", v.helpBtn);
        f.Ref("reviewBtn", v.reviewBtn);
        f.Ref("contactBtn", v.contactBtn);
        f.Ref("profileBtn", v.profileBtn);
        f.Object("dailyMission", v.dailyMission);
        f.Object("tutorialGuide", v.tutorialGuide);
    });
    ComponentRegistry::Register<LevelChangerView>("LevelChangerView", [](LevelChangerView& v, FieldReader& f) {
        f.Ref("nLevelTxt", v.nLevelTxt);
        f.Ref("prevBtn", v.prevBtn);
        f.Ref("nextBtn", v.nextBtn);
    });
    ComponentRegistry::Register<HomeStartRemind>("HomeStartRemind");
    ComponentRegistry::Register<HelpView>("HelpView", [](HelpView& v, FieldReader& f) {
        f.Ref("backBtn", v.backBtn);
        f.Ref("videoBtn", v.videoBtn);
        f.RefList("helpViews", v.helpViews);
        f.Ref("scrollHelp", v.scrollHelp);
    });
}
