#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"
#include "localisation/Language.h"

// Lets the setting "language" be read with CastEnum<Language>.
template <>
struct EnumNames<Language> {
    static constexpr std::pair<Language, std::string_view> Members[] = {
        {Language::Jp, "Jp"},
        {Language::En, "En"},
        {Language::Cn, "Cn"},
    };
};
