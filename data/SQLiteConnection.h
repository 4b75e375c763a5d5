#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/SQLiteException.h"
#include "data/SQLiteSchema.h"
#include "data/SQLiteTable.h"
#include "data/SQLiteValue.h"

struct sqlite3;
struct sqlite3_stmt;

// A row of a running query.
class SQLiteRow {
public:
    explicit SQLiteRow(sqlite3_stmt* statement) : _statement(statement) {}
    int ColumnCount() const;
    std::string_view ColumnName(int index) const;
    SQLiteValue Value(int index) const;

private:
    sqlite3_stmt* _statement;
};

// One equality condition of a find: column = value.
using SQLiteCondition = std::pair<std::string, SQLiteValue>;

// A connection to one database file, with the row operations the records need.
// Values are always bound to "?" in order, never written into the SQL. Every
// statement holds the connection's mutex, which may be shared with callers that
// must be exclusive of it (the table caches).
class SQLiteConnection {
public:
    // Opens read-write, creating the file when missing. Throws SQLiteException.
    explicit SQLiteConnection(const std::filesystem::path& path, std::recursive_mutex* mutex = nullptr);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    std::recursive_mutex& Mutex() { return *_mutex; }

    // Runs a statement and calls onRow for each row until it returns false.
    // Returns the number of rows the statement changed.
    int ForEachRow(std::string_view sql, const std::vector<SQLiteValue>& params,
        const std::function<bool(const SQLiteRow&)>& onRow);
    // A statement without rows (UPDATE, DELETE, PRAGMA ...); returns the rows changed.
    int Execute(std::string_view sql, const std::vector<SQLiteValue>& params = {});
    // The first column of the first row as an integer; 0 for NULL or no row.
    std::int64_t ExecuteScalar(std::string_view sql, const std::vector<SQLiteValue>& params = {});
    std::int64_t LastInsertRowId();
    // A table or column name as a quoted identifier, whatever it holds.
    static std::string Quote(std::string_view identifier);

    // Keeps the write-ahead log's files on disk when the last connection closes. That
    // close still copies every committed change into the database and empties the log,
    // so the files left hold nothing the database lacks; the next open reuses them
    // instead of creating both again, and no close deletes them.
    void KeepWriteAheadLogFiles();

    // The names of the file's tables, indexes and triggers, in one read.
    SQLiteSchema ReadSchema();
    // Whether the table has the column, told by the schema already read.
    bool HasColumn(const std::string& table, const std::string& column);
    // Whether the record's table is in `schema` with every column and unique index its
    // layout has, so that creating it would change nothing.
    template <class R>
    bool HoldsTable(const SQLiteSchema& schema);

    // Creates the record's table when missing; when it exists, adds the columns the
    // record has and the table lacks, and changes nothing else.
    template <class R>
    void CreateTable();

    // Inserts a row; an auto-increment key is left to the database and written back.
    template <class R>
    int Insert(R& row);
    template <class R>
    int Insert(const R& row);
    // Inserts, or replaces the row with the same primary key.
    template <class R>
    int InsertOrReplace(const R& row);
    // Writes every other column of the row with the same primary key.
    template <class R>
    int Update(const R& row);
    // The first row whose columns equal the values, or nullopt.
    template <class R>
    std::optional<R> FindFirst(const std::vector<SQLiteCondition>& conditions);

    // Rows of a query as records; result columns map to fields by name.
    template <class R>
    std::vector<R> Query(std::string_view sql, const std::vector<SQLiteValue>& params = {});
    template <class R>
    std::optional<R> QueryFirst(std::string_view sql, const std::vector<SQLiteValue>& params = {});

private:
    struct ColumnSpec {
        std::string name;
        SQLiteColumnType type;
        unsigned flags;
    };
    void CreateTable(const std::string& table, const std::vector<ColumnSpec>& columns);
    template <class R>
    int InsertRow(const R& row, const char* verb, bool withAutoIncrement);
    template <class R>
    std::vector<const SQLiteColumn<R>*> MapColumns(const SQLiteRow& row);
    template <class R>
    std::vector<R> QueryRecords(std::string_view sql, const std::vector<SQLiteValue>& params, bool firstOnly);

    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    std::unique_ptr<std::recursive_mutex> _ownMutex;
    std::recursive_mutex* _mutex;
    std::unordered_map<std::string, CachedStatement> _statements;
};

template <class R>
void SQLiteConnection::CreateTable()
{
    const auto& table = R::Layout();
    std::vector<ColumnSpec> specs;
    for (const auto& c : table.columns) {
        specs.push_back({c.name, c.type, c.flags});
    }
    CreateTable(table.name, specs);
}

template <class R>
bool SQLiteConnection::HoldsTable(const SQLiteSchema& schema)
{
    const auto& table = R::Layout();
    if (!schema.tables.count(table.name)) {
        return false;
    }
    for (const auto& c : table.columns) {
        if (!HasColumn(table.name, c.name)) {
            return false;
        }
        if ((c.flags & SQLITE_COLUMN_UNIQUE) &&
            !schema.indexes.count(SQLiteSchema::UniqueIndexName(table.name, c.name))) {
            return false;
        }
    }
    return true;
}

template <class R>
int SQLiteConnection::Insert(R& row)
{
    const auto& table = R::Layout();
    std::lock_guard lock(*_mutex);
    int changed = Insert(static_cast<const R&>(row));
    for (const auto& c : table.columns) {
        if (c.IsAutoIncrement()) {
            c.set(row, SQLiteValue(LastInsertRowId()));
        }
    }
    return changed;
}

template <class R>
int SQLiteConnection::Insert(const R& row)
{
    return InsertRow(row, "insert into ", false);
}

template <class R>
int SQLiteConnection::InsertOrReplace(const R& row)
{
    return InsertRow(row, "insert or replace into ", true);
}

template <class R>
int SQLiteConnection::InsertRow(const R& row, const char* verb, bool withAutoIncrement)
{
    const auto& table = R::Layout();
    std::string names;
    std::string marks;
    std::vector<SQLiteValue> values;
    for (const auto& c : table.columns) {
        if (c.IsAutoIncrement() && !withAutoIncrement) {
            continue;
        }
        names += (names.empty() ? "" : ",") + Quote(c.name);
        marks += marks.empty() ? "?" : ",?";
        values.push_back(c.get(row));
    }
    return Execute(verb + Quote(table.name) + "(" + names + ") values (" + marks + ")", values);
}

template <class R>
int SQLiteConnection::Update(const R& row)
{
    const auto& table = R::Layout();
    const auto* key = table.PrimaryKey();
    if (!key) {
        throw std::logic_error("the table " + table.name + " has no primary key to update by");
    }
    std::string sets;
    std::vector<SQLiteValue> values;
    for (const auto& c : table.columns) {
        if (&c == key) {
            continue;
        }
        sets += (sets.empty() ? "" : ",") + Quote(c.name) + "=?";
        values.push_back(c.get(row));
    }
    values.push_back(key->get(row));
    return Execute("update " + Quote(table.name) + " set " + sets + " where " + Quote(key->name) + "=?", values);
}

template <class R>
std::optional<R> SQLiteConnection::FindFirst(const std::vector<SQLiteCondition>& conditions)
{
    const auto& table = R::Layout();
    std::string sql = "select * from " + Quote(table.name);
    std::vector<SQLiteValue> values;
    for (const auto& [column, value] : conditions) {
        if (!table.Find(column)) {
            throw std::invalid_argument("the table " + table.name + " has no column " + column);
        }
        sql += (values.empty() ? " where " : " and ") + Quote(column) + "=?";
        values.push_back(value);
    }
    sql += " limit 1";
    return QueryFirst<R>(sql, values);
}

template <class R>
std::vector<const SQLiteColumn<R>*> SQLiteConnection::MapColumns(const SQLiteRow& row)
{
    const auto& table = R::Layout();
    std::vector<const SQLiteColumn<R>*> map(static_cast<std::size_t>(row.ColumnCount()));
    for (int i = 0; i < row.ColumnCount(); ++i) {
        map[static_cast<std::size_t>(i)] = table.Find(row.ColumnName(i));
    }
    return map;
}

template <class R>
std::vector<R> SQLiteConnection::QueryRecords(
    std::string_view sql, const std::vector<SQLiteValue>& params, bool firstOnly)
{
    std::vector<R> rows;
    std::vector<const SQLiteColumn<R>*> map;
    bool mapped = false;
    ForEachRow(sql, params, [&](const SQLiteRow& row) {
        if (!mapped) {
            map = MapColumns<R>(row);
            mapped = true;
        }
        R record{};
        for (std::size_t i = 0; i < map.size(); ++i) {
            if (map[i]) {
                map[i]->set(record, row.Value(static_cast<int>(i)));
            }
        }
        rows.push_back(std::move(record));
        return !firstOnly;
    });
    return rows;
}

template <class R>
std::vector<R> SQLiteConnection::Query(std::string_view sql, const std::vector<SQLiteValue>& params)
{
    return QueryRecords<R>(sql, params, false);
}

template <class R>
std::optional<R> SQLiteConnection::QueryFirst(std::string_view sql, const std::vector<SQLiteValue>& params)
{
    auto rows = QueryRecords<R>(sql, params, true);
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}
