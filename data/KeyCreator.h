#pragma once

#include <string>
#include <string_view>

#include "data/DateTime.h"

// Keys made of a prefix and a period text.
class KeyCreator {
public:
    // "Daily"/"daily", "Weekly"/"weekly", "AllTime"/"All"/"all" (letter case exact);
    // any other type gives "---".
    static std::string KeyDate(std::string_view type, std::string_view object, const DateTime& dateTime);
};
