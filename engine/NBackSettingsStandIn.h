#pragma once

#include <string>

// Holds setting texts until the settings records are merged. Temporary.
class NBackSettingsStandIn {
public:
    static void Set(const std::string& name, const std::string& value);
    static int Int(const std::string& name);
    static double Double(const std::string& name);
};
