#pragma once

#include "data/TableSetting.h"
#include "settings/SettingOnOff.h"

// Whether a missed match flashes on the game screen, on an ON/OFF segmented control.
class GamePanelCorrection : public SettingOnOff {
public:
    GamePanelCorrection() : SettingOnOff(TableSetting::ENABLE_CORRECTION) {}
};
