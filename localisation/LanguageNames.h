#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "localisation/EnumLanguageSetting.h"
#include "localisation/Language.h"

// Member names of the two language enumerations, as stored settings and pictures use them.
class LanguageNames {
public:
    // "Jp", "En" or "Cn"; a number without a member is written as its digits.
    static std::string Name(Language language);
    // "English", "Japanese" or "Chinese"; a number without a member as its digits.
    static std::string Name(EnumLanguageSetting languageSetting);

    // The member of that exact name (letter case counts), or a decimal number as written
    // by Name; nothing for anything else.
    static std::optional<Language> ParseLanguage(std::string_view name);
};
