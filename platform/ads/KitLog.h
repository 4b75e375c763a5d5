#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// The audit trail of the ads and consent kits: each call the game makes and each
// callback the kits give is one JSON line in "ads.jsonl" of the data folder, with the
// kit's engine time, so a run can be checked by hand and by tests. Any thread.
class KitLog {
public:
    // `kit` is "ads" or "consent"; `details` is an object or null.
    static void Call(const std::string& kit, const std::string& name, const nlohmann::json& details = nullptr);
    static void Callback(const std::string& kit, const std::string& name, const nlohmann::json& details = nullptr);

    static std::filesystem::path FilePath();
};
