#pragma once

#include <string>

#include "localisation/EnumLanguageSetting.h"

// Member names of the interface languages, as the localised pictures match them. The
// letter voices' names live with the stored settings (data/LanguageEnumNames.h).
class LanguageNames {
public:
    // "English", "Japanese" or "Chinese"; a number without a member as its digits.
    static std::string Name(EnumLanguageSetting languageSetting);
};
