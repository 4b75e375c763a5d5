#pragma once

#include <string>

#include "engine/NBackSettingsStandIn.h"

// Stores a setting as the player's settings would hold it.
inline void StoreSetting(const std::string& name, const std::string& value) { NBackSettingsStandIn::Set(name, value); }

// The packaged bounds of N.
inline void StoreLevelBounds(const std::string& minimum, const std::string& maximum)
{
    NBackSettingsStandIn::Set("nlevel_minimum", minimum);
    NBackSettingsStandIn::Set("nlevel_maximum", maximum);
}

// A fresh install's session settings.
inline void StoreDefaultSettings()
{
    StoreSetting("nlevel", "2");
    StoreSetting("duration", "30");
    StoreSetting("interval", "2.0");
    StoreLevelBounds("1", "8");
}
