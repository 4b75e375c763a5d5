/*
 * Enters the settings components in the template registry, each as a pair of a C++ type and a text
 * name. It is one plain list run through a single call, which has to come before a template that
 * uses these names is built.
 */
#include "settings/SettingsComponents.h"

#include "platform/scene/ComponentRegistry.h"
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
    // The compiler does not check the string against the type. When a class is renamed, its string
    // has to stay as the templates spell it, or the templates have to change with it.
    ComponentRegistry::Register<GamePanelSliderEvents>("GamePanelSliderEvents");
    ComponentRegistry::Register<GamePanelDuration>("GamePanelDuration");
    ComponentRegistry::Register<GamePanelInterval>("GamePanelInterval");
    ComponentRegistry::Register<GamePanelSfx>("GamePanelSfx");
    ComponentRegistry::Register<GamePanelNLevel>("GamePanelNLevel");
    ComponentRegistry::Register<GamePanelCorrection>("GamePanelCorrection");
    ComponentRegistry::Register<PopupSettings>("PopupSettings");
    ComponentRegistry::Register<PanelGame>("PanelGame");
    ComponentRegistry::Register<PanelNotification>("PanelNotification");
    ComponentRegistry::Register<GroupLanguage>("GroupLanguage");
    ComponentRegistry::Register<GroupSupport>("GroupSupport");
    ComponentRegistry::Register<GroupPrivacy>("GroupPrivacy");
    ComponentRegistry::Register<SettingView>("SettingView");
    ComponentRegistry::Register<SettingRemindView>("SettingRemindView");
    // Adds nothing to GamePanelCorrection but a type and a name of its own, so a template can use
    // either name.
    ComponentRegistry::Register<SettingCorrection>("SettingCorrection");
    // Its base, SettingOnOff, has no entry: the constructor there is protected, so it exists only
    // as part of a subclass.
    ComponentRegistry::Register<SettingSFX>("SettingSFX");
    ComponentRegistry::Register<SettingSFXSlider>("SettingSFXSlider");
}
