#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "data/SQLiteConnection.h"
#include "data/SQLiteDefault.h"

// The per-process cache of a text-valued table (settings, key-values): a name read
// once is answered from memory from then on. Every access holds the store's mutex,
// the same one every statement on the main connection holds, so a write from a
// worker never meets a read halfway.
template <class R>
class TextRecordCache {
public:
    using Connection = SQLiteConnection* (*)();

    TextRecordCache(const char* keyColumn, std::string updateSql)
        : _keyColumn(keyColumn), _updateSql(std::move(updateSql))
    {}

    // The cached value; otherwise the row's value, or the default when there is no
    // row, which is then cached. With no connection, the default and nothing cached.
    R Read(Connection connection, const std::string& name, const std::string& defaultValue)
    {
        std::lock_guard lock(SQLiteDefault::Mutex());
        if (auto it = _values.find(name); it != _values.end()) {
            return R::Make(name, it->second);
        }
        SQLiteConnection* db = connection();
        if (!db) {
            return R::Make(name, defaultValue);
        }
        auto row = db->FindFirst<R>({{_keyColumn, name}});
        std::string value = row ? row->Value : defaultValue;
        _values.emplace(name, value);
        return R::Make(name, std::move(value));
    }

    // Changes an existing row only; a cached name takes the new value either way.
    void Update(Connection connection, const std::string& name, const std::string& value)
    {
        std::lock_guard lock(SQLiteDefault::Mutex());
        SQLiteConnection* db = connection();
        if (!db) {
            return;
        }
        db->Execute(_updateSql, {value, name});
        if (auto it = _values.find(name); it != _values.end()) {
            it->second = value;
        }
    }

    void Clear()
    {
        std::lock_guard lock(SQLiteDefault::Mutex());
        _values.clear();
    }

private:
    std::string _keyColumn;
    std::string _updateSql;
    std::unordered_map<std::string, std::string> _values;
};
