#include "home/HomeComponents.h"

#include "frame/FilterBtnGroup.h"
#include "home/ProfileView.h"
#include "home/SettingCorrection.h"
#include "home/SettingRemindView.h"
#include "home/SettingSFX.h"
#include "home/SettingSFXSlider.h"
#include "home/SettingView.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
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
    ComponentRegistry::Register<SettingView>("SettingView", [](SettingView& v, FieldReader& f) {
        f.Ref("backBtn", v.backBtn);
        f.Ref("nameTxt", v.nameTxt);
        f.Ref("nameBtn", v.nameBtn);
        f.Ref("intervalSlider", v.intervalSlider);
        f.Ref("intervalValue", v.intervalValue);
        f.Ref("durationSlider", v.durationSlider);
        f.Ref("durationValue", v.durationValue);
        f.Ref("remindView", v.remindView);
        f.Ref("languageGroup", v.languageGroup);
        f.Ref("privacyOptionBtn", v.privacyOptionBtn);
        f.Ref("contactButton", v.contactButton);
        f.Ref("reviewButton", v.reviewButton);
    });
    ComponentRegistry::Register<SettingRemindView>("SettingRemindView", [](SettingRemindView& v, FieldReader& f) {
        f.Ref("timeGroup", v.timeGroup);
        f.Ref("btnGroup", v.btnGroup);
        f.Ref("btnTimeEdit", v.btnTimeEdit);
        f.Ref("timeTxt", v.timeTxt);
    });
    ComponentRegistry::Register<SettingCorrection>(
        "SettingCorrection", [](SettingCorrection& c, FieldReader& f) { f.Ref("btnGroup", c.btnGroup); });
    ComponentRegistry::Register<SettingSFX>(
        "SettingSFX", [](SettingSFX& c, FieldReader& f) { f.Ref("btnGroup", c.btnGroup); });
    ComponentRegistry::Register<SettingSFXSlider>("SettingSFXSlider", [](SettingSFXSlider& c, FieldReader& f) {
        f.Ref("text", c.text);
        f.Ref("slider", c.slider);
    });
}
