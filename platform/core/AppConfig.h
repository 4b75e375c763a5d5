#pragma once

#include <filesystem>
#include <string>

// The program's settings that are not the player's: the one configuration file in the
// packaged assets ("config/app.json"), each value overridable by an environment
// variable. Keys are dotted paths into the file ("cloud.backend"); the variable of a
// key is the program's environment prefix followed by the key in upper snake case
// (APP_CLOUD_BACKEND for the prefix APP_).
class AppConfig {
public:
    // Throws std::runtime_error naming the file or variable when a value is malformed.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static double GetDouble(const std::string& key, double defaultValue);
    // The same, refused naming the key when it lies outside [min, max].
    static double GetDouble(const std::string& key, double defaultValue, double min, double max);
    static bool GetBool(const std::string& key, bool defaultValue);

    static std::string EnvironmentName(const std::string& key);
    static std::filesystem::path FilePath();
    // Forgets the loaded file, so the next read loads it again (tests, a changed data folder).
    static void Reload();
};
