/*
 * Settles the language once, at construction, and serves it from memory afterwards. A stored 2
 * gives Japanese; 0 or no stored number falls back to the system language.
 */
#include "localisation/LanguageSetting.h"

#include "platform/core/AppInfo.h"
#include "platform/prefs/DevicePrefs.h"

LanguageSetting::LanguageSetting()
{
    int stored = DevicePrefs::GetInt(LANGUAGE_LOCALIZE, LANGUAGE_NOT_SET);
    // A stored number is taken as it is, even outside the members: it reads the English texts.
    _language = stored != LANGUAGE_NOT_SET ? static_cast<EnumLanguageSetting>(stored)
                                           : FromSystemLanguage(AppInfo::GetSystemLanguage());
}

EnumLanguageSetting LanguageSetting::GetLanguage() { return _language; }

void LanguageSetting::ChangeLanguage(EnumLanguageSetting languageSetting)
{
    _language = languageSetting;
    // Stored as the plain number that the constructor casts back at the next start.
    DevicePrefs::SetInt(LANGUAGE_LOCALIZE, static_cast<int>(languageSetting));
}

EnumLanguageSetting LanguageSetting::FromSystemLanguage(SystemLanguage systemLanguage)
{
    switch (systemLanguage) {
    case SystemLanguage::Chinese: return EnumLanguageSetting::Chinese;
    case SystemLanguage::Japanese: return EnumLanguageSetting::Japanese;
    // Any system language without a case of its own gets English.
    default: return EnumLanguageSetting::English;
    }
}
