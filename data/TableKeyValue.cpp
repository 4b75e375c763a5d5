/*
 * Reads and writes the text records of KeyValueTable through one cache for the process. The calls
 * that take a KeyName turn it into its key text and go on to the string versions, so both forms
 * share the same cache entries.
 */
#include "data/TableKeyValue.h"

#include "data/KeyNameExtension.h"
#include "data/SQLiteDefault.h"
#include "data/TextRecordCache.h"

namespace {

TextRecordCache<TableKeyValue>& Cache()
{
    // The cache binds the new value first and the key second, so the two placeholders must keep
    // this order.
    static TextRecordCache<TableKeyValue> cache("Key", "UPDATE KeyValueTable SET Value=? WHERE Key=?");
    return cache;
}

} // namespace

const SQLiteTable<TableKeyValue>& TableKeyValue::Layout()
{
    static const SQLiteTable<TableKeyValue> table{"KeyValueTable",
        {
            MakeColumn("Key", &TableKeyValue::Key, SQLITE_COLUMN_PRIMARY_KEY | SQLITE_COLUMN_UNIQUE),
            MakeColumn("Value", &TableKeyValue::Value),
        }};
    return table;
}

TableKeyValue TableKeyValue::Read(const std::string& key, const std::string& defaultValue)
{
    // The connection getter is passed uncalled; the cache calls it only on a miss.
    return Cache().Read(&SQLiteDefault::db, key, defaultValue);
}

TableKeyValue TableKeyValue::Read(KeyName keyName, const std::string& defaultValue)
{
    return Read(KeyNameExtension::ToKeyName(keyName), defaultValue);
}

void TableKeyValue::Update(const std::string& key, const std::string& value)
{
    Cache().Update(&SQLiteDefault::db, key, value);
}

void TableKeyValue::Update(KeyName keyName, const std::string& value)
{
    Update(KeyNameExtension::ToKeyName(keyName), value);
}

void TableKeyValue::ClearCache() { Cache().Clear(); }
