#pragma once

#include <optional>
#include <string_view>

#include "localisation/EnumLocalizeName.h"

// The names of the text ids, by which templates and code ask for texts.
class LocalizeNames {
public:
    // The member's name, or empty for an id that has none.
    static std::string_view Name(EnumLocalizeName id);
    // The member of that name, ignoring ASCII letter case; nothing when no member bears it.
    static std::optional<EnumLocalizeName> Find(std::string_view name);
};
