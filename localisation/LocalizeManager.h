#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "localisation/EnumLanguageSetting.h"
#include "localisation/EnumLocalizeName.h"
#include "localisation/ILanguageSetting.h"
#include "localisation/ILocalizeObserver.h"

// The process-wide entry point for texts and the interface language. It sets itself up
// on first use. A table that fails to load throws to the caller of the operation that
// loaded it, leaves no texts in place, and the next operation that needs texts tries again.
class LocalizeManager {
public:
    static constexpr const char* NO_ID_TEXT = "error: no id";

    // The current language's text; "error: no id" for an id without a row.
    static std::string GetText(EnumLocalizeName id);
    // The text of the id named (letter case ignored, white space around it too) or
    // written as decimal digits; "error: no id" for any failure, a failed load included.
    static std::string GetText(std::string_view idStr);

    static EnumLanguageSetting GetNowSetting();
    static EnumLanguageSetting GetSetting();
    // Stores the language, reloads the texts and tells every observer, even when the
    // language is the one already in use.
    static void ChangeSetting(EnumLanguageSetting settingLanguage);
    // Installs a language source and loads its texts; observers are not told.
    static void SetNowSetting(std::shared_ptr<ILanguageSetting> setting);

    // The observer is not owned; it must leave before it is destroyed.
    static void AddObserver(ILocalizeObserver& observer);
    static void RemoveObserver(ILocalizeObserver& observer);

    static void Set(LocalizeManager* instance);
    static LocalizeManager* Instance();
};
