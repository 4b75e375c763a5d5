/*
 * Registers a log sink that copies each line with its level into a list, which the query methods
 * read under the same mutex.
 */
#include "tests/support/LogCapture.h"

LogCapture::LogCapture()
{
    Log::SetStderr(false);
    _sink = Log::AddSink([this](LogLevel level, std::string_view line) {
        std::lock_guard lock(_mutex);
        _lines.emplace_back(level, std::string(line));
    });
}

LogCapture::~LogCapture()
{
    // The sink's lambda holds `this`, so it has to go before the list and the mutex are destroyed.
    Log::RemoveSink(_sink);
    Log::SetStderr(true);
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& [l, line] : _lines) {
        if (l == level) {
            out.push_back(line);
        }
    }
    return out;
}

int LogCapture::Count(const std::string& text) const
{
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& [l, line] : _lines) {
        n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}
