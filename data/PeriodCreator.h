#pragma once

#include <string>

#include "data/DateTime.h"
#include "data/PeriodType.h"

// The text of a period: "yyyy-MM-dd" for a day, "start_end" for a week, "all".
class PeriodCreator {
public:
    PeriodCreator(const DateTime& tDateTime, PeriodType periodType);

    operator std::string() const { return _period; }
    // Empty for a period type that is none of the three.
    const std::string& ToString() const { return _period; }

private:
    std::string _period;
};
