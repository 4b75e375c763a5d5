#include "platform/cloud/AnalyticsKit.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/cloud/Timestamp.h"
#include "platform/core/LineFile.h"
#include "platform/core/Paths.h"

namespace {

struct KitState {
    std::mutex mutex;
    LineFile file{"Analytics events", AnalyticsKit::FilePath};
    int nextSink = 1;
    std::map<int, AnalyticsKit::Sink> sinks;
};

KitState& State()
{
    static KitState* state = new KitState(); // events may arrive from workers during shutdown
    return *state;
}

std::string Line(const AnalyticsEvent& event)
{
    nlohmann::json j;
    j["time"] = Timestamp::Now().ToIsoString();
    j["name"] = event.name;
    if (!event.parameters.empty()) {
        auto& params = j["params"] = nlohmann::json::object();
        for (const auto& p : event.parameters) {
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        }
    }
    // A name that is not valid UTF-8 is written with replacement characters, not dropped.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::filesystem::path AnalyticsKit::FilePath() { return Paths::PersistentDataPath() / "analytics.jsonl"; }

void AnalyticsKit::LogEvent(const std::string& name) { LogEvent(AnalyticsEvent{name, {}}); }

void AnalyticsKit::LogEvent(const std::string& name, const std::string& parameter, const std::string& value)
{
    LogEvent(AnalyticsEvent{name, {{parameter, value}}});
}

void AnalyticsKit::LogEvent(const std::string& name, const std::string& parameter, std::int64_t value)
{
    LogEvent(AnalyticsEvent{name, {{parameter, value}}});
}

void AnalyticsKit::LogEvent(const AnalyticsEvent& event)
{
    auto& s = State();
    std::map<int, Sink> sinks;
    s.file.Append(Line(event));
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) {
        sink(event);
    }
}

int AnalyticsKit::AddSink(Sink sink)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void AnalyticsKit::RemoveSink(int id)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}
