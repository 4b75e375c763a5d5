#include "platform/core/JsonLineLog.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/JsonLinesFile.h"
#include "platform/core/Paths.h"
#include "platform/core/WallClock.h"

namespace {

// One open file a log name, kept for the process: kit threads may log during shutdown.
JsonLinesFile& FileFor(const std::string& fileName)
{
    static std::mutex mutex;
    static auto* files = new std::map<std::string, std::unique_ptr<JsonLinesFile>>();
    std::lock_guard lock(mutex);
    auto& file = (*files)[fileName];
    if (!file) {
        file = std::make_unique<JsonLinesFile>([fileName] { return JsonLineLog::PathOf(fileName); }, fileName);
    }
    return *file;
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

std::filesystem::path JsonLineLog::PathOf(const std::string& fileName)
{
    return Paths::PersistentDataPath() / fileName;
}

void JsonLineLog::Append(const std::string& fileName, nlohmann::json entry)
{
    nlohmann::json line = {{"time", UtcNow()}};
    line.update(entry);
    FileFor(fileName).Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
