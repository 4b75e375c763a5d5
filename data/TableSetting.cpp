/*
 * Reads and writes named settings through one process-wide cache, with the main or the static
 * database behind it. Updates go to the main one only.
 */
#include "data/TableSetting.h"

#include "data/SQLiteDefault.h"
#include "data/TextRecordCache.h"

namespace {

// One cache for both databases, so a name read from either holds one entry.
TextRecordCache<TableSetting>& Cache()
{
    // The placeholders follow the order in which the cache binds them: value, then name.
    static TextRecordCache<TableSetting> cache("Name", "UPDATE SettingTable SET Value=? WHERE Name=?");
    return cache;
}

} // namespace

const SQLiteTable<TableSetting>& TableSetting::Layout()
{
    static const SQLiteTable<TableSetting> table{"SettingTable",
        {
            MakeColumn("Name", &TableSetting::Name, SQLITE_COLUMN_PRIMARY_KEY),
            MakeColumn("Value", &TableSetting::Value),
        }};
    return table;
}

TableSetting TableSetting::Read(const std::string& name, const std::string& defaultValue)
{
    return Cache().Read(&SQLiteDefault::db, name, defaultValue);
}

TableSetting TableSetting::ReadStatic(const std::string& name, const std::string& defaultValue)
{
    // The cache looks up the name alone, so a name already cached is answered without asking the
    // static database.
    return Cache().Read(&SQLiteDefault::dbStatic, name, defaultValue);
}

void TableSetting::Update(const std::string& name, const std::string& value)
{
    Cache().Update(&SQLiteDefault::db, name, value);
}

void TableSetting::ClearCache() { Cache().Clear(); }
