#include "home/HomeComponents.h"

#include "home/ProfileView.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

void HomeComponents::Register()
{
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
}
