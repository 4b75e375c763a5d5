#pragma once

#include <string>

#include "localisation/Language.h"

// The value of a language's button in the settings' language group.
class LanguageExtension {
public:
    // "" for a value that is no member of Language.
    static std::string GetLanguageValue(Language language);
};
