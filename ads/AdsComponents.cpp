/*
 * Ties the ads component types to the names under which the registry knows them.
 */
#include "ads/AdsComponents.h"

#include "ads/AdBannerSlot.h"
#include "ads/AdMobManager.h"
#include "platform/scene/ComponentRegistry.h"

void AdsComponents::Register()
{
    ComponentRegistry::Register<AdMobManager>("AdMobManager");
    ComponentRegistry::Register<AdBannerSlot>("AdBannerSlot");
}
