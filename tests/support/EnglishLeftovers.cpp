/*
 * Finds labels left in English by comparing what is on screen with the text tables of two
 * languages. It first gathers the English wordings that read differently in the current language,
 * then looks each label's whole text up among them.
 */
#include "tests/support/EnglishLeftovers.h"

#include <map>

#include "localisation/LocalizeCsvParser.h"
#include "localisation/LocalizeManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace {

std::string PathOf(const GameObject& object)
{
    std::string path = object.Name();
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

} // namespace

std::vector<std::string> EnglishLeftovers(const GameObject& root)
{
    LocalizeCsvParser parser;
    const auto english = parser.GetTextDictionary(EnumLanguageSetting::English);
    const auto current = parser.GetTextDictionary(LocalizeManager::GetNowSetting());
    std::map<std::string, int> untranslated;
    for (const auto& [id, text] : english) {
        // A wording that is the same in both languages is no leftover, so with English in use
        // nothing is reported. An id absent from the current language makes at() throw.
        if (!text.empty() && current.at(id) != text) {
            untranslated.emplace(text, id);
        }
    }
    std::vector<std::string> found;
    for (Text* text : root.GetComponentsInChildren<Text>()) {
        if (untranslated.contains(text->GetText())) {
            found.push_back(PathOf(*text->GameObject()) + ": " + text->GetText());
        }
    }
    return found;
}
