#include "home/HomeComponents.h"

#include "home/GoalBubbleView.h"
#include "home/HomeLeaderboard.h"
#include "home/HomeSession.h"
#include "home/HomeShowYesterdayRank.h"
#include "home/NoteBubbleAnimation.h"
#include "home/PartHomeDailySessionInfoView.h"
#include "home/PopupYesterdayRank.h"
#include "home/RankBubbleView.h"
#include "home/SessionBubbleAnimation.h"
#include "platform/scene/ComponentRegistry.h"

namespace {

void ReadBubble(NoteBubbleAnimation& b, FieldReader& f)
{
    f.Ref("mainRect", b.mainRect);
    b.speed = f.Float("speed", b.speed);
}

} // namespace

void HomeComponents::Register()
{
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
