#include "localisation/LanguageNames.h"

#include <string>

std::string LanguageNames::Name(EnumLanguageSetting languageSetting)
{
    switch (languageSetting) {
    case EnumLanguageSetting::English: return "English";
    case EnumLanguageSetting::Japanese: return "Japanese";
    case EnumLanguageSetting::Chinese: return "Chinese";
    }
    return std::to_string(static_cast<int>(languageSetting));
}
