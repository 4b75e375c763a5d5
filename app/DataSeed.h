#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// What a data folder holds before a run, for scripted runs and whole-app tests:
//   {"prefs": {"LocalizeSetting": 1, "name": "text", "volume": 0.5},
//    "store": {"SettingTable": [{"Name": "nlevel", "Value": "4"}],
//              "SessionTable": [{"CreatedAtDate": {"$date": "today-1"}, "Session": 3}]},
//    "cloud": {"collection/path": {"documentId": {"points": 120, "at": {"$timestamp": "now"}}}}}
// Prefs take whole numbers, decimals, texts and true/false (stored as 1 and 0). Store rows
// go into existing tables of main.db as insert-or-replace, after the store's own set-up,
// so they win over its defaults; {"$date": "today", "today-N", "YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS"} is a local date as ticks, true/false the texts "True"/"False".
// Cloud documents are written to the configured backend; {"$timestamp": "now", a time in
// universal "YYYY-MM-DD HH:MM:SS" or Unix seconds} is a timestamp. Every part may be left
// out. Errors name the file and the entry.
class SQLiteConnection;
class SeedReader;

class DataSeed {
public:
    static DataSeed Parse(const std::string& text, const std::string& file);
    static DataSeed Load(const std::filesystem::path& file);

    // Into the data folder the program is set to (Paths::PersistentDataPath()): prefs and
    // documents first, then the store's set-up and the rows.
    void Apply() const;

private:
    void ApplyPrefs() const;
    void ApplyCloud() const;
    void ApplyStore() const;
    void InsertRows(SQLiteConnection& db, const SeedReader& r) const;

    nlohmann::json _seed;
    std::string _file;
};
