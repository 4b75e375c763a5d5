/*
 * Turns each event into a line of JSON, appends it to the log file and then hands the event to the
 * attached sinks. The short LogEvent overloads build an AnalyticsEvent and pass it to the overload
 * that takes one, so the file and the sinks are fed from a single place. Both live in one state
 * object, created on first use.
 */
#include "platform/cloud/AnalyticsKit.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/Timestamp.h"
#include "platform/core/JsonLinesFile.h"
#include "platform/core/Paths.h"
#include "platform/core/SinkList.h"

namespace {

struct KitState {
    JsonLinesFile file{&AnalyticsKit::FilePath, "Analytics events"};
    SinkList<const AnalyticsEvent&> sinks;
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
            // Stores whichever alternative is held with its own JSON type, so an integer stays a
            // number. A parameter name given twice keeps its last value.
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
    s.file.Append(Line(event));
    s.sinks.Invoke(event);
}

int AnalyticsKit::AddSink(Sink sink) { return State().sinks.Add(std::move(sink)); }

void AnalyticsKit::RemoveSink(int id) { State().sinks.Remove(id); }
