/*
 * Sends each message to stderr, an optional file and the registered sinks. One mutex guards the
 * shared state and keeps lines from different threads from mixing; the sinks are called from a
 * copy after it is released.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& State()
{
    static LogState* state = new LogState(); // outlives static destructors that still log
    return *state;
}

// Plain lines are the log's own; the others say what they are.
std::string Prefix(LogLevel level) { return level == LogLevel::Info ? "" : EnumToName(level) + ": "; }

} // namespace

void Log::Write(std::string_view line) { Message(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Message(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Message(LogLevel::Error, line); }

void Log::Message(LogLevel level, std::string_view line)
{
    auto& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const std::string prefix = Prefix(level);
        if (s.toStderr) {
            // A string_view need not end in a null, so its length is passed as the precision.
            std::fprintf(stderr, "%s%.*s\n", prefix.c_str(), static_cast<int>(line.size()), line.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", prefix.c_str(), static_cast<int>(line.size()), line.data());
            std::fflush(s.file);
        }
        // Since this is a copy, a sink removed by another thread meanwhile can still get this
        // message.
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that they may log themselves.
    for (auto& [id, sink] : sinks) {
        sink(level, line);
    }
}

void Log::OpenFile(const std::filesystem::path& path)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so if the new one cannot be opened, no file is written at all.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) {
        s.file = std::fopen(path.c_str(), "a");
        if (!s.file) {
            // Printed directly, because Warning would lock the mutex already held here.
            std::fprintf(stderr, "warning: cannot open the log file %s\n", path.c_str());
        }
    }
}

void Log::SetStderr(bool enabled)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int Log::AddSink(Sink sink)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused, so removing an old id again cannot drop a newer sink.
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}
