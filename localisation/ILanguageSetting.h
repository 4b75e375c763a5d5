#pragma once

#include "localisation/EnumLanguageSetting.h"

// Where the interface language comes from and where a change of it goes.
class ILanguageSetting {
public:
    virtual ~ILanguageSetting() = default;

    virtual EnumLanguageSetting GetLanguage() = 0;
    virtual void ChangeLanguage(EnumLanguageSetting languageSetting) = 0;
};
