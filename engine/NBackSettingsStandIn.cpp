/*
 * Keeps setting texts by name in one map shared by the whole process and parses them at each read,
 * giving 0 where parsing throws.
 */
#include "engine/NBackSettingsStandIn.h"

#include <map>

namespace {
std::map<std::string, std::string>& Values()
{
    static std::map<std::string, std::string> values;
    return values;
}
} // namespace

void NBackSettingsStandIn::Set(const std::string& name, const std::string& value) { Values()[name] = value; }

int NBackSettingsStandIn::Int(const std::string& name)
{
    try {
        std::size_t used = 0;
        int v = std::stoi(Values()[name], &used);
        // The whole text must be a number: "12" gives 12, while "12a" and "1.5" give 0. An unknown
        // name is added as an empty text, on which stoi throws.
        return used == Values()[name].size() ? v : 0;
    } catch (...) {
        return 0;
    }
}

double NBackSettingsStandIn::Double(const std::string& name)
{
    try {
        return std::stod(Values()[name]);
    } catch (...) {
        return 0;
    }
}
