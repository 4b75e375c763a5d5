#pragma once

#include <string>

// The kits' own words follow the system language, as a phone's system views do,
// not the game's choice of language.
class DeviceTexts {
public:
    static std::string Pick(const std::string& english, const std::string& japanese, const std::string& chinese);
};
