#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The leaderboard's periods; the store's period reads take them too.
enum class PeriodType {
    Daily = 0,
    Weekly = 1,
    AllTime = 2,
};

template <>
struct EnumNames<PeriodType> {
    static constexpr std::pair<PeriodType, std::string_view> Members[] = {
        {PeriodType::Daily, "Daily"},
        {PeriodType::Weekly, "Weekly"},
        {PeriodType::AllTime, "AllTime"},
    };
};
