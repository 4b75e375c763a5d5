#pragma once

#include "localisation/ILanguageSetting.h"
#include "platform/core/SystemLanguage.h"

// The player's interface language in the device preferences. Until the player picks
// one, every start follows the system language and nothing is stored.
class LanguageSetting : public ILanguageSetting {
public:
    static constexpr const char* LANGUAGE_LOCALIZE = "LocalizeSetting";
    static constexpr int LANGUAGE_NOT_SET = 0;

    LanguageSetting();

    EnumLanguageSetting GetLanguage() override;
    void ChangeLanguage(EnumLanguageSetting languageSetting) override;

    // Only plain Chinese counts as Chinese; the simplified and traditional values do not.
    static EnumLanguageSetting FromSystemLanguage(SystemLanguage systemLanguage);

private:
    EnumLanguageSetting _language;
};
