#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The daily session goal levels; their names fill the bubble table's Place.
enum class SessionLevel {
    Default = -1,
    Go = 0,
    Good = 1,
    Excellent = 2,
    Perfect = 3,
};

template <>
struct EnumNames<SessionLevel> {
    static constexpr std::pair<SessionLevel, std::string_view> Members[] = {
        {SessionLevel::Default, "Default"},
        {SessionLevel::Go, "Go"},
        {SessionLevel::Good, "Good"},
        {SessionLevel::Excellent, "Excellent"},
        {SessionLevel::Perfect, "Perfect"},
    };
};
