#include "platform/device/DeviceLog.h"

#include "platform/core/JsonLinesFile.h"
#include "platform/core/Paths.h"
#include "platform/core/SinkList.h"
#include "platform/core/WallClock.h"

namespace {

struct LogState {
    JsonLinesFile file{&DeviceLog::FilePath, "Device calls"};
    SinkList<const nlohmann::json&> sinks;
};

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
    // The configured clock, so a scripted run's calls carry its own times.
    line["time"] = WallClock::NowUtcText();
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
