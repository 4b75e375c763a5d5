#pragma once

#include "localisation/ILanguageSetting.h"

// A fixed interface language held in memory; nothing is stored.
class LanguageSettingStub : public ILanguageSetting {
public:
    explicit LanguageSettingStub(EnumLanguageSetting languageSetting) : _enumLanguageSetting(languageSetting) {}

    EnumLanguageSetting GetLanguage() override { return _enumLanguageSetting; }
    void ChangeLanguage(EnumLanguageSetting languageSetting) override { _enumLanguageSetting = languageSetting; }

private:
    EnumLanguageSetting _enumLanguageSetting;
};
