/*
 * Answers each setting from the environment first, then from the JSON file, then from the caller's
 * default. The file is loaded on the first lookup that needs it and kept under a mutex until
 * Reload. A null in the file counts as missing, while a value of the wrong type throws instead of
 * falling back to the default.
 */
#include "platform/core/AppConfig.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/AppInfo.h"
#include "platform/core/JsonText.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"

namespace {

// An empty document means not loaded yet; an absent file is held as an empty object, so it is not
// looked for again before a Reload.
struct ConfigState {
    std::mutex mutex;
    std::optional<nlohmann::json> document;
};

ConfigState& State()
{
    static ConfigState state;
    return state;
}

nlohmann::json Load(const std::filesystem::path& path)
{
    // Names the file when it cannot be read or is larger than any real one.
    auto text = Resources::ReadFileIfPresent(path, JsonText::MAX_FILE_BYTES);
    if (!text) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            return nlohmann::json::object(); // no file: every value takes its default
        }
        text = Resources::ReadFile(path, JsonText::MAX_FILE_BYTES); // refuses what is there instead
    }
    try {
        return JsonText::Parse(*text);
    } catch (const JsonText::Error& e) {
        throw std::runtime_error("the configuration file " + path.string() + " is not valid JSON: " + e.what());
    }
}

// The value at a dotted key, or nothing when any step of the path is missing.
std::optional<nlohmann::json> Lookup(const std::string& key)
{
    auto& s = State();
    // Held while loading, so threads that ask at the same time load the file once. When Load
    // throws, the document stays empty and the next lookup tries again.
    std::lock_guard lock(s.mutex);
    if (!s.document) {
        s.document = Load(AppConfig::FilePath());
    }
    const nlohmann::json* node = &*s.document;
    std::size_t start = 0;
    // Each turn goes one level down: "cloud.backend" first finds "cloud", then start is 6 and
    // "backend", with no dot after it, is the answer.
    while (start <= key.size()) {
        auto dot = key.find('.', start);
        auto part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object() || !node->contains(part)) {
            return std::nullopt;
        }
        node = &(*node)[part];
        if (dot == std::string::npos) {
            // A copy, so it stays valid after a Reload.
            return *node;
        }
        start = dot + 1;
    }
    return std::nullopt;
}

// A variable set to nothing still counts as set: it gives an empty text, reads as false for a bool
// and is refused as a number.
std::optional<std::string> Environment(const std::string& key)
{
    const char* value = std::getenv(AppConfig::EnvironmentName(key).c_str());
    if (!value) {
        return std::nullopt;
    }
    return std::string(value);
}

std::runtime_error BadValue(const std::string& key, const std::string& expected)
{
    return std::runtime_error(
        "the configuration value " + key + " in " + AppConfig::FilePath().string() + " should be " + expected);
}

} // namespace

// An underscore goes in only where a capital follows a small letter: after the prefix,
// "cloud.maxSize" becomes CLOUD_MAX_SIZE, but "URLPath" becomes URLPATH. Dots and dashes both turn
// into underscores, so keys that differ only in those share one variable.
std::string AppConfig::EnvironmentName(const std::string& key)
{
    std::string name = AppInfo::EnvironmentVariable("");
    char previous = '.';
    for (char c : key) {
        // The character functions are undefined for negative values, which a plain char may hold.
        auto u = static_cast<unsigned char>(c);
        if (c == '.' || c == '-') {
            name += '_';
        } else {
            if (std::isupper(u) && std::islower(static_cast<unsigned char>(previous))) {
                name += '_';
            }
            name += static_cast<char>(std::toupper(u));
        }
        previous = c;
    }
    return name;
}

std::filesystem::path AppConfig::FilePath() { return Paths::PackagedDataPath() / "config" / "app.json"; }

void AppConfig::Reload()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.document.reset();
}

std::string AppConfig::GetString(const std::string& key, const std::string& defaultValue)
{
    if (auto env = Environment(key)) {
        return *env;
    }
    auto value = Lookup(key);
    if (!value || value->is_null()) {
        return defaultValue;
    }
    if (!value->is_string()) {
        throw BadValue(key, "text");
    }
    return value->get<std::string>();
}

namespace {

// Stream output drops trailing zeros, so 0.5 is shown as "0.5" where std::to_string gives
// "0.500000".
std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

double AppConfig::GetDouble(const std::string& key, double defaultValue, double min, double max)
{
    const double value = GetDouble(key, defaultValue);
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The
    // caller's default is held to the same range.
    if (!(value >= min && value <= max)) {
        throw std::runtime_error("the configuration value " + key + " (" + EnvironmentName(key) + ") is " +
            Number(value) + ", outside " + Number(min) + " to " + Number(max));
    }
    return value;
}

double AppConfig::GetDouble(const std::string& key, double defaultValue)
{
    if (auto env = Environment(key)) {
        std::size_t used = 0;
        double parsed = 0;
        try {
            parsed = std::stod(*env, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // std::stod stops at the first character it cannot use: "12ms" gives 12 with used = 2 of
        // 4, and is refused here. Infinity passes; only the overload with a range can stop it.
        if (used == 0 || used != env->size() || std::isnan(parsed)) {
            throw std::runtime_error(
                "the environment variable " + EnvironmentName(key) + " should be a number, not \"" + *env + "\"");
        }
        return parsed;
    }
    auto value = Lookup(key);
    if (!value || value->is_null()) {
        return defaultValue;
    }
    if (!value->is_number()) {
        throw BadValue(key, "a number");
    }
    return value->get<double>();
}

// The variable may use several words in any case, such as "Yes" or "OFF", but the file must hold a
// JSON true or false; 1 or "true" in quotes is refused there.
bool AppConfig::GetBool(const std::string& key, bool defaultValue)
{
    if (auto env = Environment(key)) {
        std::string v;
        for (char c : *env) {
            v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (v == "1" || v == "true" || v == "yes" || v == "on") {
            return true;
        }
        if (v == "0" || v == "false" || v == "no" || v == "off" || v.empty()) {
            return false;
        }
        throw std::runtime_error(
            "the environment variable " + EnvironmentName(key) + " should be true or false, not \"" + *env + "\"");
    }
    auto value = Lookup(key);
    if (!value || value->is_null()) {
        return defaultValue;
    }
    if (!value->is_boolean()) {
        throw BadValue(key, "true or false");
    }
    return value->get<bool>();
}
