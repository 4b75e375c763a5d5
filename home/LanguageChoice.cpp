/*
 * Ties a settings value to a voice language, an interface language and an event name through one
 * table. Apply searches it by value and ValueOf by interface language, so a new row serves both
 * directions.
 */
#include "home/LanguageChoice.h"

#include <string_view>

#include "data/LanguageEnumNames.h"
#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "localisation/EnumLanguageSetting.h"
#include "localisation/LocalizeManager.h"
#include "online/Analytics.h"

namespace {

// `value` only views the header's string literals, which live as long as the program, so no copy
// is needed.
struct Choice {
    std::string_view value;
    Language voice;
    EnumLanguageSetting interface;
    const char* event;
};

constexpr Choice CHOICES[] = {
    {LanguageChoice::ENGLISH, Language::En, EnumLanguageSetting::English, "languageChange_English"},
    {LanguageChoice::JAPANESE, Language::Jp, EnumLanguageSetting::Japanese, "languageChange_Japanese"},
    {LanguageChoice::CHINESE, Language::Cn, EnumLanguageSetting::Chinese, "languageChange_Chinese"},
};

} // namespace

bool LanguageChoice::Apply(const std::string& value)
{
    for (const auto& choice : CHOICES) {
        if (choice.value == value) {
            TableSetting::Update(TableSetting::LANGUAGE, ValueText::FromObject(choice.voice));
            Analytics::SendEvent(choice.event);
            // Last on purpose: whatever reacts to the switch runs after the voice setting was
            // updated.
            LocalizeManager::ChangeSetting(choice.interface);
            return true;
        }
    }
    return false;
}

std::string LanguageChoice::ValueOf(EnumLanguageSetting language)
{
    for (const auto& choice : CHOICES) {
        if (choice.interface == language) {
            return std::string(choice.value);
        }
    }
    // Reached only when no row has this interface language.
    return ENGLISH;
}
