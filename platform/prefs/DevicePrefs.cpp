/*
 * Keeps the preferences as one JSON object in memory, read from the file on first use. The typed
 * getters go through Read, which checks the stored kind; the setters and DeleteKey go through
 * Change, which edits the object and writes the whole file again. One mutex guards the object, and
 * callers take it before they reach Values.
 */
#include "platform/prefs/DevicePrefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/AtomicFile.h"
#include "platform/core/DamagedFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct PrefsState {
    std::mutex mutex;
    std::optional<json> values;
};

PrefsState& S()
{
    static PrefsState state;
    return state;
}

// The caller must hold the mutex: Values takes no lock itself, and the mutex is not recursive.
json& Values()
{
    auto& s = S();
    if (!s.values) {
        // Set before reading, so a missing or unreadable file leaves an empty object and is not
        // tried again until Reload.
        s.values = json::object();
        auto path = DevicePrefs::FilePath();
        std::error_code ec;
        if (fs::exists(path, ec)) {
            try {
                auto parsed = JsonText::Parse(Resources::ReadFile(path, JsonText::MAX_FILE_BYTES));
                if (parsed.is_object()) {
                    s.values = std::move(parsed);
                } else {
                    throw std::runtime_error("not an object");
                }
            } catch (const std::exception& e) {
                // Keep the unreadable file for inspection rather than overwriting it.
                std::string aside;
                try {
                    aside = "it was moved to " + DamagedFile::MoveAside(path).string();
                } catch (const std::exception& moved) {
                    aside = std::string("it could not be moved aside: ") + moved.what();
                }
                Log::Error("The preferences file " + path.string() + " could not be read (" + e.what() + "); " + aside +
                    " and the preferences start empty");
            }
        }
    }
    return *s.values;
}

void Persist(const json& values)
{
    auto path = DevicePrefs::FilePath();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    try {
        // dump throws on text that is not valid UTF-8; that is caught here too, and the change
        // stays in memory unsaved.
        AtomicFile::Write(path, values.dump(1));
    } catch (const std::exception& e) {
        Log::Error(std::string("The preferences could not be saved: ") + e.what());
    }
}

template <class Set>
void Change(Set&& set)
{
    // Editing and writing share one lock, so an older state cannot be written over a newer one by
    // another thread.
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto& values = Values();
    set(values);
    Persist(values);
}

} // namespace

fs::path DevicePrefs::FilePath() { return Paths::PersistentDataPath() / "prefs.json"; }

namespace {

// A value stored under the key with the wanted kind, else the default: a key written
// as another kind reads as absent.
template <class T>
T Read(
    const std::string& key, T defaultValue, bool (json::*isKind)() const noexcept, bool (*fits)(const json&) = nullptr)
{
    std::lock_guard lock(S().mutex);
    auto& v = Values();
    auto it = v.find(key);
    // The kind is checked before fits, which converts the value and relies on it being a number.
    return it != v.end() && ((*it).*isKind)() && (!fits || fits(*it)) ? it->get<T>() : defaultValue;
}

// A number the type cannot hold (a hand-edited file) reads as absent too, instead of
// wrapping round or overflowing in the conversion.
bool FitsInt(const json& v)
{
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and pass the range check.
    return v.is_number_unsigned()
        ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
        : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            v.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

bool FitsFloat(const json& v) { return std::fabs(v.get<double>()) <= std::numeric_limits<float>::max(); }

} // namespace

int DevicePrefs::GetInt(const std::string& key, int defaultValue)
{
    // A stored 2.0 is a float and gives the default; 3000000000 is an integer above 2147483647 and
    // gives it too.
    return Read(key, defaultValue, &json::is_number_integer, FitsInt);
}

float DevicePrefs::GetFloat(const std::string& key, float defaultValue)
{
    // Only numbers written as floats count: 2.0 is read, while a plain 2 gives the default.
    return Read(key, defaultValue, &json::is_number_float, FitsFloat);
}

std::string DevicePrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    return Read(key, defaultValue, &json::is_string);
}

bool DevicePrefs::HasKey(const std::string& key)
{
    std::lock_guard lock(S().mutex);
    // True for a value of any kind, so a getter may still return its default for this key.
    return Values().contains(key);
}

void DevicePrefs::SetInt(const std::string& key, int value)
{
    Change([&](json& v) { v[key] = value; });
}

void DevicePrefs::SetFloat(const std::string& key, float value)
{
    // Stored as a double so that the file keeps it as a float ("2.0", not "2").
    Change([&](json& v) { v[key] = static_cast<double>(value); });
}

void DevicePrefs::SetString(const std::string& key, const std::string& value)
{
    Change([&](json& v) { v[key] = value; });
}

void DevicePrefs::DeleteKey(const std::string& key)
{
    Change([&](json& v) { v.erase(key); });
}

void DevicePrefs::Save()
{
    std::lock_guard lock(S().mutex);
    // The setters already write, so this matters mainly after a write that failed.
    Persist(Values());
}

void DevicePrefs::Reload()
{
    std::lock_guard lock(S().mutex);
    // The next access reads the file again; changes whose write failed are dropped.
    S().values.reset();
}
