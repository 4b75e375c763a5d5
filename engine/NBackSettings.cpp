#include "engine/NBackSettings.h"

#include <algorithm>

#include "engine/NBackSettingsStandIn.h"

int NBackSettings::NLevel() { return std::max(NBackSettingsStandIn::Int("nlevel"), 1); }
int NBackSettings::Duration() { return NBackSettingsStandIn::Int("duration"); }
double NBackSettings::Interval() { return NBackSettingsStandIn::Double("interval"); }
int NBackSettings::NLevelMinimum() { return NBackSettingsStandIn::Int("nlevel_minimum"); }
int NBackSettings::NLevelMaximum() { return NBackSettingsStandIn::Int("nlevel_maximum"); }
