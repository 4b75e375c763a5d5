/*
 * Stamps an entry with the current UTC time and appends it as one line of JSON, through a file
 * object shared by every caller that gives the same name.
 */
#include "platform/core/JsonLineLog.h"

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

} // namespace

std::filesystem::path JsonLineLog::PathOf(const std::string& fileName)
{
    return Paths::PersistentDataPath() / fileName;
}

void JsonLineLog::Append(const std::string& fileName, nlohmann::json entry)
{
    nlohmann::json line = {{"time", WallClock::NowUtcText()}};
    // The entry must be an object, or update throws; a "time" of its own replaces the stamp.
    line.update(entry);
    // Invalid UTF-8 is written as the replacement character, where the default handler would
    // throw.
    FileFor(fileName).Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
