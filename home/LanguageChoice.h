#pragma once

#include <string>

#include "localisation/EnumLanguageSetting.h"

// A choice of language from the settings: the letter voice and the interface
// language change together, and every shown text follows at once.
class LanguageChoice {
public:
    static constexpr const char* ENGLISH = "language_english";
    static constexpr const char* JAPANESE = "language_japanese";
    static constexpr const char* CHINESE = "language_chinese";

    // Stores "language", sends the choice's event, then switches the interface
    // language. A value other than the three does nothing and returns false.
    static bool Apply(const std::string& value);
    // The choice that stands for an interface language; English for any other value.
    static std::string ValueOf(EnumLanguageSetting language);
};
