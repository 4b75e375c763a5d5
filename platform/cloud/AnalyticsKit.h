#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/cloud/AnalyticsEvent.h"

// The cloud kit's analytics. Each event becomes one JSON line in a file of the data
// folder and is handed to any attached sinks (the tests' recorder). Callable from any
// thread; a log that cannot be written costs the caller nothing.
class AnalyticsKit {
public:
    using Sink = std::function<void(const AnalyticsEvent&)>;

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value);
    static void LogEvent(const AnalyticsEvent& event);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // "analytics.jsonl" in the persistent data folder.
    static std::filesystem::path FilePath();
};
