#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"

// Collects what is logged while it lives, and keeps stderr quiet meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(LogLevel level) const;
    std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }
    // How many logged lines contain the text, at any level.
    int Count(const std::string& text) const;

private:
    mutable std::mutex _mutex; // workers log too
    int _sink;
    std::vector<std::pair<LogLevel, std::string>> _lines;
};
