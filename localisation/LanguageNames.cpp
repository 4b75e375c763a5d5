/*
 * Takes the name from the EnumNames table beside the enum.
 */
#include "localisation/LanguageNames.h"

std::string LanguageNames::Name(EnumLanguageSetting languageSetting) { return EnumToName(languageSetting); }
