/*
 * Reads the addresses from the configuration by key on every call and keeps no copy.
 */
#include "home/HomeLinks.h"

#include "platform/core/AppConfig.h"

std::string HomeLinks::StorePage() { return AppConfig::GetString("links.storePage"); }

// The configured value is the bare address, without the scheme.
std::string HomeLinks::ContactMail() { return "mailto:" + AppConfig::GetString("links.contactMailHome"); }

std::string HomeLinks::TutorialVideo(EnumLanguageSetting language)
{
    return AppConfig::GetString(
        language == EnumLanguageSetting::Japanese ? "links.tutorialVideoJa" : "links.tutorialVideoEn");
}
