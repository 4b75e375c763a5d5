#pragma once

#include <string_view>
#include <utility>

#include "localisation/Language.h"
#include "platform/core/EnumNames.h"

// Lets the setting "language" be read with CastEnum<Language>.
template <>
struct EnumNames<Language> {
    static constexpr std::pair<Language, std::string_view> Members[] = {
        {Language::Jp, "Jp"},
        {Language::En, "En"},
        {Language::Cn, "Cn"},
    };
};
