#pragma once

#include <set>
#include <string>

// What a database file's schema holds, by name: its tables, indexes and triggers, as one
// read of it tells (SQLiteConnection::ReadSchema).
struct SQLiteSchema {
    std::set<std::string> tables;
    std::set<std::string> indexes;
    std::set<std::string> triggers;

    // The index that keeps a unique column unique.
    static std::string UniqueIndexName(const std::string& table, const std::string& column)
    {
        return table + "_" + column;
    }
};
