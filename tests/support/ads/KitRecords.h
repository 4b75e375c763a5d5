#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The ads and consent kits' records of this run, as the kits wrote them.
class KitRecords {
public:
    static std::vector<nlohmann::json> All();
    // Records of one call or callback by name ("Initialize", "BannerView.LoadAd").
    static std::vector<nlohmann::json> Calls(const std::string& name);
    static std::vector<nlohmann::json> Callbacks(const std::string& name);
};
