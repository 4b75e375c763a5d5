#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The interface language, stored as its number. 0 means not set and is no member; a
// stored number outside 1 to 3 is kept as it is and reads the English texts.
enum class EnumLanguageSetting : int {
    English = 1,
    Japanese = 2,
    Chinese = 3,
};

template <>
struct EnumNames<EnumLanguageSetting> {
    static constexpr std::pair<EnumLanguageSetting, std::string_view> Members[] = {
        {EnumLanguageSetting::English, "English"},
        {EnumLanguageSetting::Japanese, "Japanese"},
        {EnumLanguageSetting::Chinese, "Chinese"},
    };
};
