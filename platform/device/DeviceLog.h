#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// The record of what the program asked of the phone's kits: one JSON line per call in
// a file of the data folder ({"time", "kit", "call", ...fields}), and a copy to any
// attached sinks (tests). Callable from any thread; a file that cannot be written
// costs the caller nothing.
class DeviceLog {
public:
    using Sink = std::function<void(const nlohmann::json&)>;

    static void Write(
        const std::string& kit, const std::string& call, nlohmann::json fields = nlohmann::json::object());

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // "device.jsonl" in the persistent data folder.
    static std::filesystem::path FilePath();
};
