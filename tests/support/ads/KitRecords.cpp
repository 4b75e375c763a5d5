/*
 * Reads the kit's log file afresh on each query, one JSON record per line, and filters the records
 * by call or callback name.
 */
#include "tests/support/ads/KitRecords.h"

#include <fstream>

#include "platform/ads/KitLog.h"

std::vector<nlohmann::json> KitRecords::All()
{
    std::vector<nlohmann::json> out;
    std::ifstream in(KitLog::FilePath());
    std::string line;
    // A file that cannot be opened gives an empty list, but a malformed line makes parse throw.
    while (std::getline(in, line)) {
        if (!line.empty()) {
            out.push_back(nlohmann::json::parse(line));
        }
    }
    return out;
}

namespace {
std::vector<nlohmann::json> Named(const char* kind, const std::string& name)
{
    std::vector<nlohmann::json> out;
    for (auto& r : KitRecords::All()) {
        // A record without this key yields an empty string.
        if (r.value(kind, "") == name) {
            out.push_back(r);
        }
    }
    return out;
}
} // namespace

std::vector<nlohmann::json> KitRecords::Calls(const std::string& name) { return Named("call", name); }
std::vector<nlohmann::json> KitRecords::Callbacks(const std::string& name) { return Named("callback", name); }
