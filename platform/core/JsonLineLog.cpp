#include "platform/core/JsonLineLog.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/WallClock.h"

namespace {

struct LogState {
    std::mutex mutex;
    std::set<std::filesystem::path> warned;
};

LogState& State()
{
    static LogState* state = new LogState(); // kit threads may log during shutdown
    return *state;
}

std::string UtcNow()
{
    long long seconds = 0;
    long nanoseconds = 0;
    WallClock::Now(seconds, nanoseconds);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, nanoseconds / 1000000);
    return buffer;
}

} // namespace

std::filesystem::path JsonLineLog::PathOf(const std::string& fileName) { return Paths::PersistentDataPath() / fileName; }

void JsonLineLog::Append(const std::string& fileName, nlohmann::json entry)
{
    nlohmann::json line = {{"time", UtcNow()}};
    line.update(entry);
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const auto path = PathOf(fileName);
    auto& s = State();
    bool warn = false;
    {
        std::lock_guard lock(s.mutex);
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::app | std::ios::binary);
        out << text;
        out.flush();
        if (!out && s.warned.insert(path).second) {
            warn = true;
        }
    }
    if (warn) {
        Log::Warning("Cannot write to " + path.string());
    }
}
