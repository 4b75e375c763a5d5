#pragma once

#include <filesystem>
#include <string>

// The engine's persisted key-value store: integers, floats and texts by key, kept in
// one file in the data folder. Every change is written through at once, atomically,
// so a killed process never loses or tears it. Safe to call from any thread.
class DevicePrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void Save();

    // The file used; defaults to "prefs.json" in the persistent data folder.
    static std::filesystem::path FilePath();
    // Forgets what is loaded, so the next use reads the file again (tests, restarts).
    static void Reload();
};
