#pragma once

#include "data/TableSetting.h"
#include "home/SettingOnOff.h"

// Whether a missed match flashes in its own colour in the game.
class SettingCorrection : public SettingOnOff {
public:
    SettingCorrection() : SettingOnOff(TableSetting::ENABLE_CORRECTION) {}
};
