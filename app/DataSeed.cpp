/*
 * Reads a JSON seed and writes it into the device preferences, the document backend and the SQLite
 * store. Parse checks the whole text and collects it as typed entries, with SeedReader converting
 * the values and naming the entry at fault; Apply then writes the three parts in the order prefs,
 * cloud, store. A malformed seed is therefore refused before anything is written. Errors while
 * writing are another matter: the store's rows share one transaction, but preferences and
 * documents already written stay. Which tables and columns a seed may name comes from the layouts
 * of the table types themselves.
 */
#include "app/DataSeed.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/DateTime.h"
#include "data/SQLiteConnection.h"
#include "data/SQLiteDefault.h"
#include "data/TableKeyValue.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSessionAnim.h"
#include "data/TableSessionStreak.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentValue.h"
#include "platform/cloud/IDocumentBackend.h"
#include "platform/core/JsonText.h"
#include "platform/core/Resources.h"
#include "platform/prefs/DevicePrefs.h"

using nlohmann::json;

namespace {

// The first and last moments a DateTime holds.
const DateTime FIRST_DATE(1, 1, 1);
const DateTime LAST_DATE = DateTime(9999, 12, 31, 23, 59, 59);

// "today", "today-3", "today+1", "2026-12-27" or "2026-12-27 08:30:00".
DateTime ParseDate(const std::string& text, bool& ok)
{
    // When ok comes back false the returned date is a mere default and must not be used.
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
            // The sign is required: "today3" reads fully as a number but is refused, and
            // "today+1x" fails because 2 of its 3 characters after "today" are used.
            if (used != rest.size() || (rest[0] != '+' && rest[0] != '-')) {
                ok = false;
                return {};
            }
        }
        // Days beyond the calendar would overflow the ticks.
        const DateTime today = DateTime::Now().Date();
        // Whole days from today back to the first date and on to the last. Today is at midnight
        // and the division drops the part day, so on 30 December 9999 after is 1: "today+1" passes
        // and "today+2" does not.
        const long long before = (today.Ticks() - FIRST_DATE.Ticks()) / DateTime::TicksPerDay;
        const long long after = (LAST_DATE.Ticks() - today.Ticks()) / DateTime::TicksPerDay;
        if (offset < -before || offset > after) {
            ok = false;
            return {};
        }
        return today.AddDays(offset);
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char end = 0;
    // Three fields are a date alone, with the time left at midnight, and six are a date and time.
    // "2026-12-27 08:30" gives five and is refused; the closing %c makes it seven when something
    // follows the seconds.
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &end);
    if (n != 3 && n != 6) {
        ok = false;
        return {};
    }
    try {
        // An out_of_range from the constructor becomes ok = false, so the caller can report it
        // with the entry's name.
        return DateTime(y, mo, d, h, mi, s);
    } catch (const std::out_of_range&) {
        ok = false;
        return {};
    }
}

// The store's own tables, as its set-up makes them: the only ones a seed may fill.
struct TableShape {
    std::set<std::string> columns;
    // All primary key columns, the integer ones too. Parse needs both sets, because a null is
    // allowed in an integer key and refused in another.
    std::set<std::string> keys;
    std::set<std::string> integerKeys; // the row id itself: whole numbers only
};

// Names and keys come from the record type's own layout, so a column added there can be seeded
// without a change here.
template <class R>
void AddShape(std::map<std::string, TableShape>& shapes)
{
    const auto& layout = R::Layout();
    auto& shape = shapes[layout.name];
    for (const auto& c : layout.columns) {
        shape.columns.insert(c.name);
        if (c.IsPrimaryKey()) {
            shape.keys.insert(c.name);
            if (c.type == SQLiteColumnType::Integer) {
                shape.integerKeys.insert(c.name);
            }
        }
    }
}

// Built at the first call and shared from then on. A new table can be seeded once it has a line
// here.
const std::map<std::string, TableShape>& StoreTables()
{
    static const auto shapes = [] {
        std::map<std::string, TableShape> out;
        AddShape<TableSetting>(out);
        AddShape<TableUser>(out);
        AddShape<TableScore>(out);
        AddShape<TableSession>(out);
        AddShape<TableSessionAnim>(out);
        AddShape<TableSessionStreak>(out);
        AddShape<TableKeyValue>(out);
        return out;
    }();
    return shapes;
}

} // namespace

// Reads the values of a seed, failing with the file and the entry.
class SeedReader {
public:
    SeedReader(std::string file) : _file(std::move(file)) {}

    // Builds messages such as "seed.json: prefs.volume: a number out of range". Being noreturn, it
    // lets Cell, Field and Time end on it without returning a value.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const
    {
        throw std::runtime_error(_file + ": " + where + ": " + problem);
    }

    SQLiteValue Cell(const json& v, const std::string& where) const
    {
        if (v.is_null()) {
            return SQLiteValue();
        }
        // In the store a boolean becomes the text "True" or "False", whereas a preference becomes
        // 1 or 0 and a document field stays a boolean.
        if (v.is_boolean()) {
            return SQLiteValue(v.get<bool>() ? "True" : "False");
        }
        // Tested before is_number, which is also true for whole numbers and would send them
        // through a double, losing digits beyond 2^53.
        if (v.is_number_integer()) {
            return SQLiteValue(WholeNumber(v, where));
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
            return DocumentValue(WholeNumber(v, where));
        }
        if (v.is_number()) {
            return DocumentValue(v.get<double>());
        }
        if (v.is_string()) {
            return DocumentValue(v.get<std::string>());
        }
        // Just an object with this single key is a time. With a second key beside it, the object
        // is an ordinary map and "$timestamp" one of its fields.
        if (v.is_object() && v.size() == 1 && v.contains("$timestamp")) {
            return Time(v["$timestamp"], where);
        }
        if (v.is_object()) {
            return DocumentValue(Map(v, where));
        }
        Fail(where, "lists have no place in a document");
    }

    // Field and Map call each other for nested objects, and where grows by one key at each level,
    // so an error deep inside names its full path.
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

    // The JSON library also counts unsigned values as whole numbers, so 9223372036854775808, one
    // more than an int64 holds, gets this far and has to be refused.
    std::int64_t WholeNumber(const json& v, const std::string& where) const
    {
        auto n =
            JsonText::Integer(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
        if (!n) {
            Fail(where, "a whole number out of range");
        }
        return *n;
    }

private:
    DocumentValue Time(const json& v, const std::string& where) const
    {
        // Stored as a server timestamp marker; no clock is read here.
        if (v.is_string() && v.get<std::string>() == "now") {
            return DocumentValue::ServerTimestamp();
        }
        if (v.is_number()) {
            const double seconds = v.get<double>();
            // The limit comes before the cast, since converting a double that does not fit the
            // integer type is undefined.
            if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) {
                Fail(where, "Unix seconds out of range");
            }
            // Rounding down, not towards zero, keeps the nanoseconds from going negative: -1.25
            // becomes -2 seconds and 750000000 nanoseconds.
            const double whole = std::floor(seconds);
            return DocumentValue(
                Timestamp(static_cast<std::int64_t>(whole), static_cast<std::int32_t>((seconds - whole) * 1e9)));
        }
        if (v.is_string()) {
            bool ok = false;
            DateTime t = ParseDate(v.get<std::string>(), ok);
            // The text is read as universal time. The "today" forms, which ParseDate accepts for a
            // $date, fall through to the error.
            if (ok && !v.get<std::string>().starts_with("today")) {
                return DocumentValue(Timestamp(static_cast<std::int64_t>(t.ToUnixTimeUtc()), 0));
            }
        }
        Fail(where, "expected \"now\", \"YYYY-MM-DD HH:MM:SS\" (universal time) or Unix seconds");
    }

    std::string _file;
};

namespace {

// A part left out reads as an empty object, so its loop in Parse runs zero times. NONE is static
// because a reference to it is returned.
const json& Part(const json& root, const char* name)
{
    static const json NONE = json::object();
    auto it = root.find(name);
    return it == root.end() ? NONE : *it;
}

} // namespace

// The first mistake throws, so one is reported at a time. The file name serves the messages and is
// not opened here.
DataSeed DataSeed::Parse(const std::string& text, const std::string& file)
{
    DataSeed seed;
    seed._file = file;
    json root;
    try {
        root = JsonText::Parse(text);
    } catch (const JsonText::Error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) {
        throw std::runtime_error(file + ": expected an object with \"prefs\", \"store\" and \"cloud\"");
    }
    // Part would silently pass over a misspelt name such as "pref", so unknown names fail here.
    // This loop also ensures that what Part returns is an object.
    for (auto& [key, value] : root.items()) {
        if (key != "prefs" && key != "store" && key != "cloud") {
            throw std::runtime_error(file + ": " + key + ": unknown part (expected prefs, store or cloud)");
        }
        if (!value.is_object()) {
            throw std::runtime_error(file + ": " + key + ": expected an object");
        }
    }
    SeedReader r(file);

    // Every part is read whole here, so a mistake anywhere writes nothing at all.
    for (auto& [key, v] : Part(root, "prefs").items()) {
        const std::string where = "prefs." + key;
        if (v.is_boolean()) {
            seed._prefs.push_back({key, v.get<bool>() ? 1 : 0});
        } else if (v.is_number_integer()) {
            // A whole number must fit an int: 3000000000 is refused, not turned into a float. How
            // the number is written picks the stored type, so 1 is an int and 1.0 a float.
            auto n = JsonText::Integer(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (!n) {
                r.Fail(where, "a whole number out of range");
            }
            seed._prefs.push_back({key, static_cast<int>(*n)});
        } else if (v.is_number()) {
            const double d = v.get<double>();
            if (std::fabs(d) > std::numeric_limits<float>::max()) {
                r.Fail(where, "a number out of range");
            }
            seed._prefs.push_back({key, static_cast<float>(d)});
        } else if (v.is_string()) {
            seed._prefs.push_back({key, v.get<std::string>()});
        } else {
            r.Fail(where, "expected a number, a text or true/false");
        }
    }

    for (auto& [collection, docs] : Part(root, "cloud").items()) {
        const std::string where = "cloud." + collection;
        // The empty test comes first, because front() and back() need at least one character.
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
            seed._documents.push_back({collection, id, r.Map(fields, where + "." + id)});
        }
    }

    for (auto& [table, rows] : Part(root, "store").items()) {
        const std::string where = "store." + table;
        if (table.starts_with("sqlite_")) {
            r.Fail(where, "the tables of SQLite itself are not seeded");
        }
        // Both calls return the same static map, which is what makes comparing find with end
        // valid.
        auto shape = StoreTables().find(table);
        if (shape == StoreTables().end()) {
            r.Fail(where, "main.db has no such table");
        }
        if (!rows.is_array()) {
            r.Fail(where, "expected a list of rows");
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const auto& row = rows[i];
            // An empty row would give ApplyStore an insert without columns.
            if (!row.is_object() || row.empty()) {
                r.Fail(at, "expected an object of column values");
            }
            Row out{table, {}, {}};
            for (auto& [column, value] : row.items()) {
                if (!shape->second.columns.count(column)) {
                    r.Fail(at + "." + column, "the table has no such column");
                }
                SQLiteValue cell = r.Cell(value, at + "." + column);
                // Null may pass, as SQLite then assigns the row id itself. Otherwise the cell must
                // hold an integer: 5 is accepted, while 5.0 and "5" are refused.
                if (shape->second.integerKeys.count(column) && !cell.IsNull() &&
                    !std::holds_alternative<std::int64_t>(cell.Get())) {
                    r.Fail(at + "." + column, "the row's id is a whole number");
                }
                // SQLite treats nulls in such a key as distinct from one another, so a null key
                // would never match an existing row to replace.
                if (shape->second.keys.count(column) && !shape->second.integerKeys.count(column) && cell.IsNull()) {
                    r.Fail(at + "." + column, "the row's key cannot be null");
                }
                // Columns and values grow in step; ApplyStore binds them by position.
                out.columns.push_back(column);
                out.values.push_back(std::move(cell));
            }
            seed._rows.push_back(std::move(out));
        }
    }
    return seed;
}

DataSeed DataSeed::Load(const std::filesystem::path& file)
{
    // The error names the file.
    return Parse(Resources::ReadFile(file, JsonText::MAX_FILE_BYTES), file.string());
}

// An exception in one step stops those after it.
void DataSeed::Apply() const
{
    ApplyPrefs();
    ApplyCloud();
    ApplyStore();
}

void DataSeed::ApplyPrefs() const
{
    if (_prefs.empty()) {
        return;
    }
    for (const auto& pref : _prefs) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The type Parse chose decides the setter, so a new type in the variant needs a
                // branch here or it lands in SetString.
                if constexpr (std::is_same_v<T, int>) {
                    DevicePrefs::SetInt(pref.key, value);
                } else if constexpr (std::is_same_v<T, float>) {
                    DevicePrefs::SetFloat(pref.key, value);
                } else {
                    DevicePrefs::SetString(pref.key, value);
                }
            },
            pref.value);
    }
    DevicePrefs::Save();
}

void DataSeed::ApplyCloud() const
{
    // Without documents no backend is created.
    if (_documents.empty()) {
        return;
    }
    SeedReader r(_file);
    auto backend = DocumentDatabase::CreateConfiguredBackend();
    for (const auto& d : _documents) {
        // Documents are set one by one, and a failure is thrown again with the document's path in
        // front; those set before it stay.
        try {
            backend->Set(d.collection, d.id, d.data);
        } catch (const std::exception& e) {
            r.Fail("cloud." + d.collection + "." + d.id, e.what());
        }
    }
}

void DataSeed::ApplyStore() const
{
    // Asked for before the test for rows, so this call is made even when the seed has none.
    SQLiteConnection* db = SQLiteDefault::db();
    if (_rows.empty()) {
        return;
    }
    // Held from begin to the end of the method, so other code that takes this mutex cannot slip
    // its statements into the transaction.
    std::lock_guard lock(db->Mutex());
    // All rows or none: a failure leaves the store as its set-up made it.
    db->Execute("begin");
    try {
        for (const auto& row : _rows) {
            std::string names;
            std::string marks;
            for (const auto& column : row.columns) {
                // Names cannot be bound as parameters, so they are quoted into the text, while
                // values go through the marks: two columns give "?, ?".
                names += (names.empty() ? "" : ", ") + SQLiteConnection::Quote(column);
                marks += marks.empty() ? "?" : ", ?";
            }
            // A row with the same key is replaced whole: columns the seed does not name get their
            // defaults, not their earlier values.
            db->Execute("insert or replace into " + SQLiteConnection::Quote(row.table) + " (" + names + ") values (" +
                    marks + ")",
                row.values);
        }
        db->Execute("commit");
    } catch (const std::exception& e) {
        db->Execute("rollback");
        // The throw skips the cache clearing below, which is needed just for rows that were
        // committed.
        throw std::runtime_error(_file + ": store: " + e.what());
    }
    // The set-up may have read settings already; what was seeded must be what is read.
    TableSetting::ClearCache();
    TableKeyValue::ClearCache();
}
