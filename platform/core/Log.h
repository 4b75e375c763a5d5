#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The engine's log: plain text lines to stderr, to a file in the data folder, and to
// any sinks that tests attach.
enum class LogLevel {
    Info,
    Warning,
    Error
};

template <>
struct EnumNames<LogLevel> {
    static constexpr std::pair<LogLevel, std::string_view> Members[] = {
        {LogLevel::Info, "info"},
        {LogLevel::Warning, "warning"},
        {LogLevel::Error, "error"},
    };
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Message(LogLevel level, std::string_view line);

    // Appends to this file from now on; an empty path closes it.
    static void OpenFile(const std::filesystem::path& path);
    static void SetStderr(bool enabled);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};
