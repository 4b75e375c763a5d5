#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// The kits' record of what was asked of them: one JSON object a line, appended to a
// file of the data folder, with the wall time in front. Callable from any thread; a
// file that cannot be written is reported once to the engine's log and costs the
// caller nothing.
class JsonLineLog {
public:
    // `fileName` is relative to the persistent data folder.
    static void Append(const std::string& fileName, nlohmann::json entry);
    static std::filesystem::path PathOf(const std::string& fileName);
};
