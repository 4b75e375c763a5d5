#include "settings/SettingsComponents.h"

#include "frame/FilterBtnGroup.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "settings/GamePanelCorrection.h"
#include "settings/GamePanelDuration.h"
#include "settings/GamePanelInterval.h"
#include "settings/GamePanelNLevel.h"
#include "settings/GamePanelSfx.h"
#include "settings/GamePanelSliderEvents.h"
#include "settings/GroupLanguage.h"
#include "settings/GroupPrivacy.h"
#include "settings/GroupSupport.h"
#include "settings/PanelGame.h"
#include "settings/PanelNotification.h"
#include "settings/PopupSettings.h"
#include "settings/SettingCorrection.h"
#include "settings/SettingRemindView.h"
#include "settings/SettingSFX.h"
#include "settings/SettingSFXSlider.h"
#include "settings/SettingView.h"

void SettingsComponents::Register()
{
    ComponentRegistry::Register<GamePanelSliderEvents>("GamePanelSliderEvents");
    ComponentRegistry::Register<GamePanelDuration>("GamePanelDuration", [](GamePanelDuration& c, FieldReader& f) {
        f.Ref("durationValue", c.durationValue);
        f.Ref("durationSlider", c.durationSlider);
        f.Ref("durationSliderEvents", c.durationSliderEvents);
    });
    ComponentRegistry::Register<GamePanelInterval>("GamePanelInterval", [](GamePanelInterval& c, FieldReader& f) {
        f.Ref("intervalValue", c.intervalValue);
        f.Ref("intervalSlider", c.intervalSlider);
        f.Ref("intervalSliderEvents", c.intervalSliderEvents);
    });
    ComponentRegistry::Register<GamePanelSfx>("GamePanelSfx", [](GamePanelSfx& c, FieldReader& f) {
        f.Ref("sfxText", c.sfxText);
        f.Ref("sfxSlider", c.sfxSlider);
        f.Ref("sfxSliderEvents", c.sfxSliderEvents);
    });
    ComponentRegistry::Register<GamePanelNLevel>("GamePanelNLevel");
    ComponentRegistry::Register<GamePanelCorrection>(
        "GamePanelCorrection", [](GamePanelCorrection& c, FieldReader& f) { f.Ref("btnGroup", c.btnGroup); });
    ComponentRegistry::Register<PopupSettings>("PopupSettings", [](PopupSettings& p, FieldReader& f) {
        f.Ref("backBtn", p.backBtn);
        f.Ref("exitBtn", p.exitBtn);
        f.Ref("mainBody", p.mainBody);
        f.Ref("mainPane", p.mainPane);
        f.Ref("gameBtn", p.gameBtn);
        f.Ref("notificationBtn", p.notificationBtn);
        f.Ref("ruleBtn", p.ruleBtn);
        f.Object("gamePanel", p.gamePanel);
        f.Object("notificationPanel", p.notificationPanel);
        f.Object("rulePanel", p.rulePanel);
    });
    ComponentRegistry::Register<PanelGame>("PanelGame");
    ComponentRegistry::Register<PanelNotification>("PanelNotification", [](PanelNotification& p, FieldReader& f) {
        f.Ref("videoBtn", p.videoBtn);
        f.RefList("helpViews", p.helpViews);
        f.Ref("scrollHelp", p.scrollHelp);
    });
    ComponentRegistry::Register<GroupLanguage>("GroupLanguage", [](GroupLanguage& g, FieldReader& f) {
        g.defaultSprite = f.SpriteAt("defaultSprite");
        g.selectedSprite = f.SpriteAt("selectedSprite");
        f.Ref("englishBtn", g.englishBtn);
        f.Ref("japaneseBtn", g.japaneseBtn);
        f.Ref("chineseBtn", g.chineseBtn);
        f.Object("englishCheck", g.englishCheck);
        f.Object("japaneseCheck", g.japaneseCheck);
        f.Object("chineseCheck", g.chineseCheck);
    });
    ComponentRegistry::Register<GroupSupport>("GroupSupport", [](GroupSupport& g, FieldReader& f) {
        f.Ref("contactBtn", g.contactBtn);
        f.Ref("reviewBtn", g.reviewBtn);
    });
    ComponentRegistry::Register<GroupPrivacy>(
        "GroupPrivacy", [](GroupPrivacy& g, FieldReader& f) { f.Ref("privacyOptionBtn", g.privacyOptionBtn); });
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
