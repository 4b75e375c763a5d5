#pragma once

#include <string>
#include <type_traits>

#include "data/KeyName.h"
#include "data/SQLiteTable.h"
#include "data/ValueText.h"

// A flag, counter or instant of "KeyValueTable" under a KeyName key, as text.
// Reads are cached for the process.
class TableKeyValue {
public:
    std::string Key;
    std::string Value;

    static const SQLiteTable<TableKeyValue>& Layout();
    static TableKeyValue Make(std::string key, std::string value) { return {std::move(key), std::move(value)}; }

    static TableKeyValue Read(const std::string& key, const std::string& defaultValue);
    static TableKeyValue Read(KeyName keyName, const std::string& defaultValue);
    static void Update(const std::string& key, const std::string& value);
    static void Update(KeyName keyName, const std::string& value);
    static void Update(KeyName keyName, const char* value) { Update(keyName, std::string(value)); }
    // Writes the value's text form: "True"/"False", a member name, decimal digits.
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) static void Update(KeyName keyName, T value)
    {
        Update(keyName, ValueText::FromObject(value));
    }

    template <class T>
    T ChangeTypeValue() const
    {
        return ValueText::ChangeType<T>(Value);
    }

    static void ClearCache();
};
