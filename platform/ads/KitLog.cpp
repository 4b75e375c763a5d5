/*
 * Turns each kit call or callback into one JSON object and appends it as a line. Both public
 * methods go through Append and differ only in the key that holds the name, "call" or "callback".
 */
#include "platform/ads/KitLog.h"

#include "platform/ads/KitThread.h"
#include "platform/core/EngineTime.h"
#include "platform/core/JsonLinesFile.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"

namespace {

JsonLinesFile& File()
{
    static JsonLinesFile* file = new JsonLinesFile(
        KitLog::FilePath, "The ads kit's records"); // the kit thread may still write while the process ends
    return *file;
}

void Append(const char* kind, const std::string& kit, const std::string& name, const nlohmann::json& details)
{
    nlohmann::json j;
    // Off the main thread this is the time last published to the kit thread, not the engine clock
    // itself.
    j["time"] = MainThreadQueue::IsMainThread() ? EngineTime::Time() : KitThread::Now();
    j["kit"] = kit;
    j[kind] = name;
    if (!details.is_null()) {
        j["details"] = details;
    }
    // Invalid UTF-8 is replaced, since a strict dump would throw and lose the line.
    File().Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

std::filesystem::path KitLog::FilePath() { return Paths::PersistentDataPath() / "ads.jsonl"; }

void KitLog::Call(const std::string& kit, const std::string& name, const nlohmann::json& details)
{
    Append("call", kit, name, details);
}

void KitLog::Callback(const std::string& kit, const std::string& name, const nlohmann::json& details)
{
    Append("callback", kit, name, details);
}
