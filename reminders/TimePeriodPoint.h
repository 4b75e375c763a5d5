#pragma once

enum class TimePeriodPoint {
    Hour = 0,
    Minute = 1,
};
