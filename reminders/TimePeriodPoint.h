/*
 * Tells whether a TimePeriod's number is an hour or a minute, and pairs both members with their
 * names as text.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

enum class TimePeriodPoint {
    Hour = 0,
    Minute = 1,
};

template <>
struct EnumNames<TimePeriodPoint> {
    static constexpr std::pair<TimePeriodPoint, std::string_view> Members[] = {
        {TimePeriodPoint::Hour, "Hour"},
        {TimePeriodPoint::Minute, "Minute"},
    };
};
