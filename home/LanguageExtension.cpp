/*
 * Finds the settings value of a Language by scanning a small table.
 */
#include "home/LanguageExtension.h"

#include <string_view>
#include <utility>

namespace {

// These strings must stay equal to the LanguageChoice constants, or LanguageChoice::Apply refuses
// the value returned from here.
constexpr std::pair<Language, std::string_view> VALUES[] = {
    {Language::Jp, "language_japanese"},
    {Language::En, "language_english"},
    {Language::Cn, "language_chinese"},
};

} // namespace

std::string LanguageExtension::GetLanguageValue(Language language)
{
    for (const auto& [member, value] : VALUES) {
        if (member == language) {
            return std::string(value);
        }
    }
    return "";
}
