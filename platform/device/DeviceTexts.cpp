/*
 * Returns one of three given wordings by the system language: Japanese, any of the three Chinese
 * values, or English for all others.
 */
#include "platform/device/DeviceTexts.h"

#include "platform/core/AppInfo.h"

std::string DeviceTexts::Pick(const std::string& english, const std::string& japanese, const std::string& chinese)
{
    switch (AppInfo::GetSystemLanguage()) {
    case SystemLanguage::Japanese: return japanese;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return chinese;
    default: return english;
    }
}
