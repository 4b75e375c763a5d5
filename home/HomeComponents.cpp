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
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

void ReadBubble(NoteBubbleAnimation& b, FieldReader& f)
{
    f.Ref("mainRect", b.mainRect);
    b.speed = f.Float("speed", b.speed);
}

} // namespace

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
    ComponentRegistry::Register<LevelChangerView>("LevelChangerView");
    ComponentRegistry::Register<HomeStartRemind>("HomeStartRemind");
    ComponentRegistry::Register<HelpView>("HelpView", [](HelpView& v, FieldReader& f) {
        f.Ref("backBtn", v.backBtn);
        f.Ref("videoBtn", v.videoBtn);
        f.RefList("helpViews", v.helpViews);
        f.Ref("scrollHelp", v.scrollHelp);
    });
    ComponentRegistry::Register<ProfileView>("ProfileView", [](ProfileView& v, FieldReader& f) {
        f.Ref("rawImage", v.rawImage);
        f.Ref("selectImageBtn", v.selectImageBtn);
        f.Ref("onBackBtn", v.onBackBtn);
        f.Ref("nickname", v.nickname);
        f.Ref("nicknameEditBtn", v.nicknameEditBtn);
        f.Ref("nlevel", v.nlevel);
        f.Ref("bestStreak", v.bestStreak);
        f.Ref("totalSession", v.totalSession);
        f.Ref("todaySession", v.todaySession);
        f.Ref("soundPercentage", v.soundPercentage);
        f.Ref("soundFillPercentage", v.soundFillPercentage);
        f.Ref("positionPercentage", v.positionPercentage);
        f.Ref("positionFillPercentage", v.positionFillPercentage);
        f.Ref("score", v.score);
        f.Ref("duration", v.duration);
        f.Ref("interval", v.interval);
        f.Ref("scoreNLevel", v.scoreNLevel);
    });
    ComponentRegistry::Register<NoteBubbleAnimation>("NoteBubbleAnimation", ReadBubble);
    ComponentRegistry::Register<SessionBubbleAnimation>(
        "SessionBubbleAnimation", [](SessionBubbleAnimation& b, FieldReader& f) { ReadBubble(b, f); });
    ComponentRegistry::Register<HomeSession>("HomeSession", [](HomeSession& h, FieldReader& f) {
        f.Ref("sessionTxt", h.sessionTxt);
        f.Ref("sessionGoalTxt", h.sessionGoalTxt);
        f.Ref("bubbleAnimation", h.bubbleAnimation);
    });
    ComponentRegistry::Register<GoalBubbleView>(
        "GoalBubbleView", [](GoalBubbleView& g, FieldReader& f) { f.Ref("sessionGoalTxt", g.sessionGoalTxt); });
    ComponentRegistry::Register<PartHomeDailySessionInfoView>(
        "PartHomeDailySessionInfoView", [](PartHomeDailySessionInfoView& p, FieldReader& f) {
            f.RefList("levelTexts", p.levelTexts);
            f.RefList("checkImages", p.checkImages);
            f.RefList("toggleBtns", p.toggleBtns);
            f.RefList("hideBtns", p.hideBtns);
        });
    ComponentRegistry::Register<RankBubbleView>("RankBubbleView", [](RankBubbleView& r, FieldReader& f) {
        f.Ref("bubble", r.bubble);
        f.Ref("rankTxt", r.rankTxt);
    });
    ComponentRegistry::Register<HomeLeaderboard>("HomeLeaderboard", [](HomeLeaderboard& h, FieldReader& f) {
        f.Ref("leaderboardBtn", h.leaderboardBtn);
        f.Ref("rankBubble", h.rankBubble);
    });
    ComponentRegistry::Register<HomeShowYesterdayRank>("HomeShowYesterdayRank");
    ComponentRegistry::Register<PopupYesterdayRank>("PopupYesterdayRank", [](PopupYesterdayRank& p, FieldReader& f) {
        f.Ref("btnClose", p.btnClose);
        f.Ref("textRank", p.textRank);
    });
}
