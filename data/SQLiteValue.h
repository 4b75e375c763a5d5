#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "data/DateTime.h"

// One value bound to a "?" or read from a column: NULL, an integer, a real or text.
// Dates travel as their ticks.
class SQLiteValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

    SQLiteValue() = default;
    SQLiteValue(std::nullptr_t) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) SQLiteValue(I value) : _value(static_cast<std::int64_t>(value)) {}
    SQLiteValue(float value) : _value(static_cast<double>(value)) {}
    SQLiteValue(double value) : _value(value) {}
    SQLiteValue(std::string value) : _value(std::move(value)) {}
    SQLiteValue(std::string_view value) : _value(std::string(value)) {}
    SQLiteValue(const char* value) : _value(std::string(value)) {}
    SQLiteValue(const DateTime& value) : _value(value.Ticks()) {}
    // A flag has no single stored form; say which text or number is meant.
    SQLiteValue(bool) = delete;

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    const Storage& Get() const { return _value; }

    // Conversions as a column of that type reads them; NULL gives 0 or "".
    std::int64_t AsInt64() const;
    double AsDouble() const;
    std::string AsText() const;

    bool operator==(const SQLiteValue&) const = default;

private:
    Storage _value;
};
