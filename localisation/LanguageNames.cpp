#include "localisation/LanguageNames.h"

#include <charconv>

std::string LanguageNames::Name(Language language)
{
    switch (language) {
    case Language::Jp: return "Jp";
    case Language::En: return "En";
    case Language::Cn: return "Cn";
    }
    return std::to_string(static_cast<int>(language));
}

std::string LanguageNames::Name(EnumLanguageSetting languageSetting)
{
    switch (languageSetting) {
    case EnumLanguageSetting::English: return "English";
    case EnumLanguageSetting::Japanese: return "Japanese";
    case EnumLanguageSetting::Chinese: return "Chinese";
    }
    return std::to_string(static_cast<int>(languageSetting));
}

std::optional<Language> LanguageNames::ParseLanguage(std::string_view name)
{
    for (Language language : {Language::Jp, Language::En, Language::Cn}) {
        if (name == Name(language)) {
            return language;
        }
    }
    // Digits come back so that a value written for a number without a member reads again.
    int value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    if (!name.empty() && ec == std::errc() && ptr == end) {
        return static_cast<Language>(value);
    }
    return std::nullopt;
}
