#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The kinds of loading overlay; the name forms the template path.
enum class EnumLoading {
    Type1 = 0,
};

template <>
struct EnumNames<EnumLoading> {
    static constexpr std::pair<EnumLoading, std::string_view> Members[] = {
        {EnumLoading::Type1, "Type1"},
    };
};
