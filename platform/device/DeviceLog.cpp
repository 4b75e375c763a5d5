#include "platform/device/DeviceLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/JsonLinesFile.h"
#include "platform/core/Paths.h"
#include "platform/core/SinkList.h"

namespace {

struct LogState {
    JsonLinesFile file{&DeviceLog::FilePath, "Device calls"};
    SinkList<const nlohmann::json&> sinks;
};

// Universal time to the millisecond: "2026-12-27T17:40:00.123Z".
std::string NowText()
{
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(ms));
    return buffer;
}

LogState& State()
{
    static LogState* state = new LogState(); // kits may answer from workers during shutdown
    return *state;
}

} // namespace

std::filesystem::path DeviceLog::FilePath() { return Paths::PersistentDataPath() / "device.jsonl"; }

void DeviceLog::Write(const std::string& kit, const std::string& call, nlohmann::json fields)
{
    nlohmann::json line = nlohmann::json::object();
    line["time"] = NowText();
    line["kit"] = kit;
    line["call"] = call;
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) {
            line[key] = value;
        }
    }
    auto& s = State();
    // Addresses and file names come from outside: bad UTF-8 is replaced, not dropped.
    s.file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    s.sinks.Invoke(line);
}

int DeviceLog::AddSink(Sink sink) { return State().sinks.Add(std::move(sink)); }

void DeviceLog::RemoveSink(int id) { State().sinks.Remove(id); }
