/*
 * Defines the two ranking modes and, through EnumNames, the exact text that stands for each one.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// What the leaderboard ranks by.
enum class ScoreType {
    Points = 0,
    Session = 1,
};

template <>
struct EnumNames<ScoreType> {
    static constexpr std::pair<ScoreType, std::string_view> Members[] = {
        {ScoreType::Points, "Points"},
        {ScoreType::Session, "Session"},
    };
};
