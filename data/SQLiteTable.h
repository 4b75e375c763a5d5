#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/DateTime.h"
#include "data/SQLiteValue.h"
#include "platform/core/EnumNames.h"

enum class SQLiteColumnType {
    Varchar,
    Integer,
    Float,
    BigInt
};

// As the tables' CREATE statements write them.
template <>
struct EnumNames<SQLiteColumnType> {
    static constexpr std::pair<SQLiteColumnType, std::string_view> Members[] = {
        {SQLiteColumnType::Varchar, "varchar"},
        {SQLiteColumnType::Integer, "integer"},
        {SQLiteColumnType::Float, "float"},
        {SQLiteColumnType::BigInt, "bigint"},
    };
};

enum SQLiteColumnFlag : unsigned {
    SQLITE_COLUMN_NONE = 0,
    SQLITE_COLUMN_PRIMARY_KEY = 1,
    SQLITE_COLUMN_AUTO_INCREMENT = 2,
    SQLITE_COLUMN_UNIQUE = 4,
};

// One column of a record's layout: its name, SQL type, keys, and how it reads and
// writes the record's field.
template <class R>
struct SQLiteColumn {
    std::string name;
    SQLiteColumnType type;
    unsigned flags = SQLITE_COLUMN_NONE;
    std::function<SQLiteValue(const R&)> get;
    std::function<void(R&, const SQLiteValue&)> set;

    bool IsPrimaryKey() const { return flags & SQLITE_COLUMN_PRIMARY_KEY; }
    bool IsAutoIncrement() const { return flags & SQLITE_COLUMN_AUTO_INCREMENT; }
};

// A record's table: its name and its columns in declaration order.
template <class R>
struct SQLiteTable {
    std::string name;
    std::vector<SQLiteColumn<R>> columns;

    const SQLiteColumn<R>* PrimaryKey() const
    {
        for (const auto& c : columns) {
            if (c.IsPrimaryKey()) {
                return &c;
            }
        }
        return nullptr;
    }
    const SQLiteColumn<R>* Find(std::string_view columnName) const
    {
        for (const auto& c : columns) {
            if (c.name == columnName) {
                return &c;
            }
        }
        return nullptr;
    }
};

// A column bound to a field; the SQL type follows the field's type: text varchar,
// int integer, float float, DateTime bigint ticks.
template <class R, class M>
SQLiteColumn<R> MakeColumn(std::string name, M R::*field, unsigned flags = SQLITE_COLUMN_NONE)
{
    SQLiteColumn<R> column;
    column.name = std::move(name);
    column.flags = flags;
    column.get = [field](const R& row) { return SQLiteValue(row.*field); };
    if constexpr (std::is_same_v<M, std::string>) {
        column.type = SQLiteColumnType::Varchar;
        column.set = [field](R& row, const SQLiteValue& v) { row.*field = v.AsText(); };
    } else if constexpr (std::is_same_v<M, int>) {
        column.type = SQLiteColumnType::Integer;
        column.set = [field](R& row, const SQLiteValue& v) { row.*field = static_cast<int>(v.AsInt64()); };
    } else if constexpr (std::is_same_v<M, float>) {
        column.type = SQLiteColumnType::Float;
        column.set = [field](R& row, const SQLiteValue& v) { row.*field = static_cast<float>(v.AsDouble()); };
    } else if constexpr (std::is_same_v<M, DateTime>) {
        column.type = SQLiteColumnType::BigInt;
        column.set = [field](R& row, const SQLiteValue& v) { row.*field = DateTime(v.AsInt64()); };
    } else {
        static_assert(sizeof(M) == 0, "no column type for this field");
    }
    return column;
}
