#pragma once

#include <filesystem>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "data/SQLiteValue.h"
#include "platform/cloud/DocumentValue.h"

// What a data folder holds before a run, for scripted runs and whole-app tests:
//   {"prefs": {"LocalizeSetting": 1, "name": "text", "volume": 0.5},
//    "store": {"SettingTable": [{"Name": "nlevel", "Value": "4"}],
//              "SessionTable": [{"CreatedAtDate": {"$date": "today-1"}, "Session": 3}]},
//    "cloud": {"collection/path": {"documentId": {"points": 120, "at": {"$timestamp": "now"}}}}}
// Prefs take whole numbers, decimals, texts and true/false (stored as 1 and 0). Store rows
// go into the store's own tables as insert-or-replace, after the store's own set-up,
// so they win over its defaults; {"$date": "today", "today-N", "YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS"} is a local date as ticks, true/false the texts "True"/"False".
// Cloud documents are written to the configured backend; {"$timestamp": "now", a time in
// universal "YYYY-MM-DD HH:MM:SS" or Unix seconds} is a timestamp. Every part may be left
// out. The whole seed is read and checked before anything is written; errors name the
// file and the entry.
class SQLiteConnection;

class DataSeed {
public:
    static DataSeed Parse(const std::string& text, const std::string& file);
    static DataSeed Load(const std::filesystem::path& file);

    // Into the data folder the program is set to (Paths::PersistentDataPath()): prefs and
    // documents first, then the store's set-up and the rows.
    void Apply() const;

private:
    struct Pref {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    struct Document {
        std::string collection;
        std::string id;
        DataMap data;
    };
    struct Row {
        std::string table;
        std::vector<std::string> columns;
        std::vector<SQLiteValue> values;
    };

    void ApplyPrefs() const;
    void ApplyCloud() const;
    void ApplyStore() const;

    std::string _file;
    std::vector<Pref> _prefs;
    std::vector<Document> _documents;
    std::vector<Row> _rows;
};
