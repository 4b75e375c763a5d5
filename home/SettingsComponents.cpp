/*
 * Registers the game panel's setting components by name, most of them with a function that fills
 * their references from the template's fields. Each such function ties a field name to the member
 * of the same name. The strings are the link to the templates, so renaming a member here leaves
 * them valid, while changing a string does not.
 */
#include "home/SettingsComponents.h"

#include "frame/FilterBtnGroup.h"
#include "home/GamePanelCorrection.h"
#include "home/GamePanelDuration.h"
#include "home/GamePanelInterval.h"
#include "home/GamePanelNLevel.h"
#include "home/GamePanelSfx.h"
#include "home/GamePanelSliderEvents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void SettingsComponents::Register()
{
    // Registered without a reader, so no fields are bound here; the three slider panels below
    // refer to such an object through their own slider events field.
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
    ComponentRegistry::Register<GamePanelNLevel>("GamePanelNLevel", [](GamePanelNLevel& c, FieldReader& f) {
        f.Ref("nLevelTxt", c.nLevelTxt);
        f.Ref("prevBtn", c.prevBtn);
        f.Ref("nextBtn", c.nextBtn);
    });
    ComponentRegistry::Register<GamePanelCorrection>(
        "GamePanelCorrection", [](GamePanelCorrection& c, FieldReader& f) { f.Ref("btnGroup", c.btnGroup); });
}
