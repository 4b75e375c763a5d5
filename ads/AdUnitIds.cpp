/*
 * Reads "bannerIOS", for example, from the configuration value "ads.units.bannerIOS".
 */
#include "ads/AdUnitIds.h"

#include "platform/core/AppConfig.h"

std::string AdUnitIds::Get(const std::string& name) { return AppConfig::GetString("ads.units." + name, ""); }
