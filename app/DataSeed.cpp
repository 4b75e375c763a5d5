#include "app/DataSeed.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <stdexcept>

#include "data/DateTime.h"
#include "data/SQLiteConnection.h"
#include "data/SQLiteDefault.h"
#include "data/TableKeyValue.h"
#include "data/TableSetting.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentValue.h"
#include "platform/cloud/IDocumentBackend.h"
#include "platform/core/Resources.h"
#include "platform/prefs/DevicePrefs.h"

using nlohmann::json;

namespace {

// "today", "today-3", "today+1", "2026-12-27" or "2026-12-27 08:30:00".
DateTime ParseDate(const std::string& text, bool& ok)
{
    ok = true;
    if (text.starts_with("today")) {
        long long offset = 0;
        const std::string rest = text.substr(5);
        if (!rest.empty()) {
            std::size_t used = 0;
            try {
                offset = std::stoll(rest, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != rest.size() || (rest[0] != '+' && rest[0] != '-')) {
                ok = false;
                return {};
            }
        }
        return DateTime::Now().Date().AddDays(offset);
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char end = 0;
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &end);
    if (n != 3 && n != 6) {
        ok = false;
        return {};
    }
    try {
        return DateTime(y, mo, d, h, mi, s);
    } catch (const std::out_of_range&) {
        ok = false;
        return {};
    }
}

} // namespace

// Reads the values of a seed, failing with the file and the entry.
class SeedReader {
public:
    SeedReader(std::string file) : _file(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const
    {
        throw std::runtime_error(_file + ": " + where + ": " + problem);
    }

    SQLiteValue Cell(const json& v, const std::string& where) const
    {
        if (v.is_null()) {
            return SQLiteValue();
        }
        if (v.is_boolean()) {
            return SQLiteValue(v.get<bool>() ? "True" : "False");
        }
        if (v.is_number_integer()) {
            return SQLiteValue(v.get<std::int64_t>());
        }
        if (v.is_number()) {
            return SQLiteValue(v.get<double>());
        }
        if (v.is_string()) {
            return SQLiteValue(v.get<std::string>());
        }
        if (v.is_object() && v.size() == 1 && v.contains("$date") && v["$date"].is_string()) {
            bool ok = false;
            DateTime date = ParseDate(v["$date"].get<std::string>(), ok);
            if (!ok) {
                Fail(where, "expected \"today\", \"today-N\", \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM:SS\"");
            }
            return SQLiteValue(date);
        }
        Fail(where, "expected a number, a text, true/false, null or {\"$date\": ...}");
    }

    DocumentValue Field(const json& v, const std::string& where) const
    {
        if (v.is_null()) {
            return DocumentValue();
        }
        if (v.is_boolean()) {
            return DocumentValue(v.get<bool>());
        }
        if (v.is_number_integer()) {
            return DocumentValue(v.get<std::int64_t>());
        }
        if (v.is_number()) {
            return DocumentValue(v.get<double>());
        }
        if (v.is_string()) {
            return DocumentValue(v.get<std::string>());
        }
        if (v.is_object() && v.size() == 1 && v.contains("$timestamp")) {
            return Time(v["$timestamp"], where);
        }
        if (v.is_object()) {
            return DocumentValue(Map(v, where));
        }
        Fail(where, "lists have no place in a document");
    }

    DataMap Map(const json& fields, const std::string& where) const
    {
        if (!fields.is_object()) {
            Fail(where, "expected an object of fields");
        }
        DataMap map;
        for (auto& [key, value] : fields.items()) {
            map.emplace(key, Field(value, where + "." + key));
        }
        return map;
    }

private:
    DocumentValue Time(const json& v, const std::string& where) const
    {
        if (v.is_string() && v.get<std::string>() == "now") {
            return DocumentValue::ServerTimestamp();
        }
        if (v.is_number()) {
            const double seconds = v.get<double>();
            if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) {
                Fail(where, "Unix seconds out of range");
            }
            const double whole = std::floor(seconds);
            return DocumentValue(
                Timestamp(static_cast<std::int64_t>(whole), static_cast<std::int32_t>((seconds - whole) * 1e9)));
        }
        if (v.is_string()) {
            bool ok = false;
            DateTime t = ParseDate(v.get<std::string>(), ok);
            if (ok && !v.get<std::string>().starts_with("today")) {
                return DocumentValue(Timestamp(static_cast<std::int64_t>(t.ToUnixTimeUtc()), 0));
            }
        }
        Fail(where, "expected \"now\", \"YYYY-MM-DD HH:MM:SS\" (universal time) or Unix seconds");
    }

    std::string _file;
};

DataSeed DataSeed::Parse(const std::string& text, const std::string& file)
{
    DataSeed seed;
    seed._file = file;
    try {
        seed._seed = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!seed._seed.is_object()) {
        throw std::runtime_error(file + ": expected an object with \"prefs\", \"store\" and \"cloud\"");
    }
    for (auto& [key, value] : seed._seed.items()) {
        if (key != "prefs" && key != "store" && key != "cloud") {
            throw std::runtime_error(file + ": " + key + ": unknown part (expected prefs, store or cloud)");
        }
        if (!value.is_object()) {
            throw std::runtime_error(file + ": " + key + ": expected an object");
        }
    }
    return seed;
}

DataSeed DataSeed::Load(const std::filesystem::path& file)
{
    std::string text;
    try {
        text = Resources::ReadFile(file);
    } catch (const std::exception&) {
        throw std::runtime_error("cannot read the seed " + file.string());
    }
    return Parse(text, file.string());
}

void DataSeed::Apply() const
{
    ApplyPrefs();
    ApplyCloud();
    ApplyStore();
}

void DataSeed::ApplyPrefs() const
{
    if (!_seed.contains("prefs")) {
        return;
    }
    SeedReader r(_file);
    for (auto& [key, v] : _seed["prefs"].items()) {
        const std::string where = "prefs." + key;
        if (v.is_boolean()) {
            DevicePrefs::SetInt(key, v.get<bool>() ? 1 : 0);
        } else if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
                r.Fail(where, "a whole number out of range");
            }
            DevicePrefs::SetInt(key, static_cast<int>(n));
        } else if (v.is_number()) {
            DevicePrefs::SetFloat(key, v.get<float>());
        } else if (v.is_string()) {
            DevicePrefs::SetString(key, v.get<std::string>());
        } else {
            r.Fail(where, "expected a number, a text or true/false");
        }
    }
    DevicePrefs::Save();
}

void DataSeed::ApplyCloud() const
{
    if (!_seed.contains("cloud")) {
        return;
    }
    SeedReader r(_file);
    // Read the whole part first, so a mistake writes nothing.
    std::vector<std::tuple<std::string, std::string, DataMap>> documents;
    for (auto& [collection, docs] : _seed["cloud"].items()) {
        const std::string where = "cloud." + collection;
        if (collection.empty() || collection.front() == '/' || collection.back() == '/') {
            r.Fail(where, "expected a collection path such as \"name\" or \"name/id/name\"");
        }
        if (!docs.is_object()) {
            r.Fail(where, "expected an object of documents by id");
        }
        for (auto& [id, fields] : docs.items()) {
            if (id.empty() || id.find('/') != std::string::npos) {
                r.Fail(where + "." + id, "a document id is a name without '/'");
            }
            documents.emplace_back(collection, id, r.Map(fields, where + "." + id));
        }
    }
    auto backend = DocumentDatabase::CreateConfiguredBackend();
    for (const auto& [collection, id, data] : documents) {
        try {
            backend->Set(collection, id, data);
        } catch (const std::exception& e) {
            r.Fail("cloud." + collection + "." + id, e.what());
        }
    }
}

void DataSeed::ApplyStore() const
{
    if (!_seed.contains("store")) {
        return;
    }
    SeedReader r(_file);
    SQLiteConnection* db = SQLiteDefault::db();
    std::lock_guard lock(db->Mutex());
    // All rows or none: a mistake in the seed leaves the store as its set-up made it.
    db->Execute("begin");
    try {
        InsertRows(*db, r);
        db->Execute("commit");
    } catch (...) {
        db->Execute("rollback");
        throw;
    }
    // The set-up may have read settings already; what was seeded must be what is read.
    TableSetting::ClearCache();
    TableKeyValue::ClearCache();
}

void DataSeed::InsertRows(SQLiteConnection& db, const SeedReader& r) const
{
    for (auto& [table, rows] : _seed["store"].items()) {
        const std::string where = "store." + table;
        // Only names the store itself has reach the statement.
        std::set<std::string> columns;
        const std::string info = "pragma table_info(" + SQLiteConnection::Quote(table) + ")";
        db.ForEachRow(info, {}, [&](const SQLiteRow& row) {
            columns.insert(row.Value(1).AsText());
            return true;
        });
        if (columns.empty()) {
            r.Fail(where, "main.db has no such table");
        }
        if (!rows.is_array()) {
            r.Fail(where, "expected a list of rows");
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const auto& row = rows[i];
            if (!row.is_object() || row.empty()) {
                r.Fail(at, "expected an object of column values");
            }
            std::string names;
            std::string marks;
            std::vector<SQLiteValue> values;
            for (auto& [column, value] : row.items()) {
                if (!columns.count(column)) {
                    r.Fail(at + "." + column, "the table has no such column");
                }
                names += (names.empty() ? "" : ", ") + SQLiteConnection::Quote(column);
                marks += marks.empty() ? "?" : ", ?";
                values.push_back(r.Cell(value, at + "." + column));
            }
            db.Execute(
                "insert or replace into " + SQLiteConnection::Quote(table) + " (" + names + ") values (" + marks + ")",
                values);
        }
    }
}
