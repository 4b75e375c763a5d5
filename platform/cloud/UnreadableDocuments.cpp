/*
 * Decodes rows one by one and turns a failure into an empty result with a log line, so the
 * caller's loop goes on. The set of reported paths is shared by all threads.
 */
#include "platform/cloud/UnreadableDocuments.h"

#include <exception>
#include <mutex>
#include <unordered_set>

#include "platform/cloud/DocumentJson.h"
#include "platform/core/Log.h"

namespace {

// Bounded, so that a store full of bad documents cannot grow it without end.
constexpr std::size_t REMEMBERED = 4096;

} // namespace

void UnreadableDocuments::Skip(const std::string& path, const std::string& why)
{
    static std::mutex mutex;
    static std::unordered_set<std::string> reported;
    {
        std::lock_guard lock(mutex);
        // A full set is emptied, so a path may be logged again after 4096 others.
        if (reported.size() >= REMEMBERED) {
            reported.clear();
        }
        if (!reported.insert(path).second) {
            return;
        }
    }
    Log::Warning("The document " + path + " is left out of the read: " + why);
}

std::optional<DataMap> UnreadableDocuments::ReadRow(
    const std::string& parent, const std::string& id, std::optional<std::string_view> text, const Decoder& decode)
{
    const std::string path = parent + "/" + id;
    // An absent text is reported with the same reason as one too large.
    if (!text || text->size() > MAX_BYTES) {
        Skip(path, "it is larger than " + std::to_string(MAX_BYTES) + " bytes");
        return std::nullopt;
    }
    try {
        // An empty std::function tests as false, which selects the default decoding.
        return decode ? decode(*text) : DocumentJson::Decode(*text);
    } catch (const std::exception& e) {
        Skip(path, e.what());
        return std::nullopt;
    }
}
