#include "data/SQLiteConnection.h"

#include <sqlite3.h>

#include <set>

namespace {

// Each connection's page cache would take one block for twenty pages at its first read
// and touch every page of it, where a start reads a handful; without the block, pages
// are taken one at a time as they are read. The library accepts this only before its
// first use, so it is set while the process starts, before any thread can use it.
[[maybe_unused]] const int g_pageCacheWithoutBlock = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);

[[noreturn]] void Throw(sqlite3* db, int code, std::string_view context)
{
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SQLiteException(db ? sqlite3_extended_errcode(db) : code, message + " (" + std::string(context) + ")");
}

} // namespace

int SQLiteRow::ColumnCount() const { return sqlite3_column_count(_statement); }

std::string_view SQLiteRow::ColumnName(int index) const
{
    const char* name = sqlite3_column_name(_statement, index);
    return name ? std::string_view(name) : std::string_view();
}

SQLiteValue SQLiteRow::Value(int index) const
{
    switch (sqlite3_column_type(_statement, index)) {
    case SQLITE_INTEGER: return SQLiteValue(static_cast<std::int64_t>(sqlite3_column_int64(_statement, index)));
    case SQLITE_FLOAT: return SQLiteValue(sqlite3_column_double(_statement, index));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_statement, index));
        int size = sqlite3_column_bytes(_statement, index);
        return SQLiteValue(std::string(bytes ? bytes : "", static_cast<std::size_t>(size)));
    }
    default: return SQLiteValue();
    }
}

SQLiteConnection::SQLiteConnection(const std::filesystem::path& path, std::recursive_mutex* mutex)
    : _path(path), _mutex(mutex)
{
    if (!_mutex) {
        _ownMutex = std::make_unique<std::recursive_mutex>();
        _mutex = _ownMutex.get();
    }
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw SQLiteException(rc, "cannot open " + path.string() + ": " + message);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);
}

SQLiteConnection::~SQLiteConnection()
{
    for (auto& [sql, cached] : _statements) {
        sqlite3_finalize(cached.statement);
    }
    sqlite3_close_v2(_db);
}

std::string SQLiteConnection::Quote(std::string_view identifier)
{
    std::string quoted = "\"";
    for (char c : identifier) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

int SQLiteConnection::ForEachRow(
    std::string_view sql, const std::vector<SQLiteValue>& params, const std::function<bool(const SQLiteRow&)>& onRow)
{
    std::lock_guard lock(*_mutex);
    // Statements are kept prepared; one already running (a nested use of the same
    // text) gets a statement of its own.
    auto& cached = _statements[std::string(sql)];
    sqlite3_stmt* statement = nullptr;
    bool owned = false;
    if (cached.statement && !cached.busy) {
        statement = cached.statement;
    } else {
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &statement, &tail);
        if (rc != SQLITE_OK) {
            Throw(_db, rc, std::string(sql) + " on " + _path.string());
        }
        if (!cached.statement) {
            cached.statement = statement;
        } else {
            owned = true;
        }
    }
    struct Release {
        sqlite3_stmt* statement;
        bool owned;
        CachedStatement* cached;
        ~Release()
        {
            if (owned) {
                sqlite3_finalize(statement);
            } else {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
                cached->busy = false;
            }
        }
    } release{statement, owned, owned ? nullptr : &cached};
    if (!owned) {
        cached.busy = true;
    }

    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement)) {
        throw SQLiteException(SQLITE_RANGE,
            "the statement " + std::string(sql) + " takes " + std::to_string(sqlite3_bind_parameter_count(statement)) +
                " values, not " + std::to_string(params.size()));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        int rc = std::visit(
            [&](const auto& v) -> int {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    return sqlite3_bind_null(statement, index);
                } else if constexpr (std::is_same_v<V, std::int64_t>) {
                    return sqlite3_bind_int64(statement, index, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    return sqlite3_bind_double(statement, index, v);
                } else {
                    return sqlite3_bind_text(statement, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                }
            },
            params[i].Get());
        if (rc != SQLITE_OK) {
            Throw(_db, rc, std::string(sql));
        }
    }

    SQLiteRow row(statement);
    for (;;) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            if (onRow && !onRow(row)) {
                break;
            }
            continue;
        }
        if (rc == SQLITE_DONE) {
            break;
        }
        Throw(_db, rc, std::string(sql) + " on " + _path.string());
    }
    return sqlite3_changes(_db);
}

int SQLiteConnection::Execute(std::string_view sql, const std::vector<SQLiteValue>& params)
{
    return ForEachRow(sql, params, {});
}

std::int64_t SQLiteConnection::ExecuteScalar(std::string_view sql, const std::vector<SQLiteValue>& params)
{
    std::int64_t value = 0;
    ForEachRow(sql, params, [&](const SQLiteRow& row) {
        value = row.ColumnCount() > 0 ? row.Value(0).AsInt64() : 0;
        return false;
    });
    return value;
}

std::int64_t SQLiteConnection::LastInsertRowId()
{
    std::lock_guard lock(*_mutex);
    return sqlite3_last_insert_rowid(_db);
}

void SQLiteConnection::KeepWriteAheadLogFiles()
{
    std::lock_guard lock(*_mutex);
    int keep = 1;
    // A library without the option deletes the files as before, which loses nothing.
    sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    // With any limit set, the last close truncates the kept log to nothing, so the next
    // open does not read through the frames of an earlier session. The limit itself
    // (how far a log is cut back when it starts over) sits above what the automatic
    // checkpoint lets a log grow to, so play never pays for a truncation.
    Execute("pragma journal_size_limit=8388608");
}

SQLiteSchema SQLiteConnection::ReadSchema()
{
    SQLiteSchema schema;
    ForEachRow("select type, name from sqlite_schema", {}, [&](const SQLiteRow& row) {
        const auto type = row.Value(0).AsText();
        auto name = row.Value(1).AsText();
        if (type == "table") {
            schema.tables.insert(std::move(name));
        } else if (type == "index") {
            schema.indexes.insert(std::move(name));
        } else if (type == "trigger") {
            schema.triggers.insert(std::move(name));
        }
        return true;
    });
    return schema;
}

bool SQLiteConnection::HasColumn(const std::string& table, const std::string& column)
{
    std::lock_guard lock(*_mutex);
    // A look-up in the schema SQLite holds parsed, where a pragma would be a statement.
    return sqlite3_table_column_metadata(
               _db, "main", table.c_str(), column.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SQLiteConnection::CreateTable(const std::string& table, const std::vector<ColumnSpec>& columns)
{
    std::lock_guard lock(*_mutex);
    std::set<std::string> existing;
    ForEachRow("pragma table_info(" + Quote(table) + ")", {}, [&](const SQLiteRow& row) {
        existing.insert(row.Value(1).AsText());
        return true;
    });
    auto declare = [](const ColumnSpec& c) {
        std::string sql = Quote(c.name) + " " + EnumToName(c.type);
        if (c.flags & SQLITE_COLUMN_PRIMARY_KEY) {
            sql += " primary key";
        }
        if (c.flags & SQLITE_COLUMN_AUTO_INCREMENT) {
            sql += " autoincrement";
        }
        if (c.flags & SQLITE_COLUMN_PRIMARY_KEY) {
            sql += " not null";
        }
        return sql;
    };
    if (existing.empty()) {
        std::string sql = "create table if not exists " + Quote(table) + "(";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ",\n" : "") + declare(columns[i]);
        }
        Execute(sql + ")");
    } else {
        for (const auto& c : columns) {
            if (!existing.count(c.name)) {
                // A key cannot be added to a table that exists; the column comes plain.
                ColumnSpec plain{c.name, c.type, SQLITE_COLUMN_NONE};
                Execute("alter table " + Quote(table) + " add column " + declare(plain));
            }
        }
    }
    for (const auto& c : columns) {
        if (c.flags & SQLITE_COLUMN_UNIQUE) {
            Execute("create unique index if not exists " + Quote(SQLiteSchema::UniqueIndexName(table, c.name)) +
                " on " + Quote(table) + "(" + Quote(c.name) + ")");
        }
    }
}
