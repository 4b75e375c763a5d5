#pragma once

#include "data/TableSetting.h"
#include "settings/SettingOnOff.h"

// The sound effects switch; turning it on clicks, so the player hears what they chose.
class SettingSFX : public SettingOnOff {
public:
    SettingSFX() : SettingOnOff(TableSetting::ENABLE_SFX) {}

protected:
    void OnTurnedOn() override;
};
