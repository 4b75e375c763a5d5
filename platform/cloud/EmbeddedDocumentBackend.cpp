#include "platform/cloud/EmbeddedDocumentBackend.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <sqlite3.h>

#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentJson.h"
#include "platform/cloud/UnreadableDocuments.h"
#include "platform/core/DamagedFile.h"
#include "platform/core/FolderLock.h"
#include "platform/core/Log.h"

namespace {

const char* QUERY_SQL =
    "SELECT d.id, d.data FROM field_index f JOIN documents d ON d.parent = f.parent AND d.id = f.id "
    "WHERE f.parent = ?1 AND f.field = ?2 ORDER BY f.rank DESC, f.value DESC, f.id DESC LIMIT ?3";

// The order of value types in a query, lowest first, as a document database sorts them.
int Rank(DocumentValueType type)
{
    switch (type) {
    case DocumentValueType::Null: return 0;
    case DocumentValueType::Boolean: return 1;
    case DocumentValueType::Integer:
    case DocumentValueType::Double: return 2;
    case DocumentValueType::Timestamp: return 3;
    case DocumentValueType::String: return 4;
    default: return 9;
    }
}

// Finishes a statement whatever happens, so the next use starts clean.
struct Reset {
    sqlite3_stmt* stmt;
    ~Reset()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* s, int index, const std::string& text)
{
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string_view ColumnView(sqlite3_stmt* s, int column)
{
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string_view();
}

// Enough for every board a player opens in a session, and a few megabytes at most.
constexpr std::size_t DECODED_LIMIT = 4096;

std::string ColumnText(sqlite3_stmt* s, int column)
{
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Callers tell the database's failures apart by their code, so a value the store
// refuses or a row it cannot read must fail as one of them too.
std::string Encode(const DataMap& data, const std::string& where)
{
    try {
        return DocumentJson::Encode(data);
    } catch (const std::exception& e) {
        throw DocumentDatabaseException(DocumentErrorCode::InvalidArgument, where + ": " + e.what());
    }
}

DataMap Decode(std::string_view text, const std::string& where)
{
    try {
        return DocumentJson::Decode(text);
    } catch (const std::exception& e) {
        throw DocumentDatabaseException(
            DocumentErrorCode::Internal, "the stored document " + where + " is unreadable: " + e.what());
    }
}

} // namespace

EmbeddedDocumentBackend::EmbeddedDocumentBackend(std::filesystem::path file) : _file(std::move(file)) {}

EmbeddedDocumentBackend::~EmbeddedDocumentBackend() { Close(); }

void EmbeddedDocumentBackend::Fail(const std::string& what)
{
    std::string detail = _db ? sqlite3_errmsg(_db) : "no connection";
    const int code = _db ? (sqlite3_errcode(_db) & 0xff) : SQLITE_OK;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // The next operation opens the file again, and its check keeps a damaged one aside.
        _reopen = true;
        _checkAtOpen = true;
    }
    throw DocumentDatabaseException(
        DocumentErrorCode::Internal, what + " in the document store " + _file.string() + ": " + detail);
}

void EmbeddedDocumentBackend::Exec(const char* sql)
{
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot run \"") + sql + "\"");
    }
}

void EmbeddedDocumentBackend::Close()
{
    for (auto** s : {&_putDocument, &_getDocument, &_clearFields, &_putField, &_query}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) {
        sqlite3_close(_db);
        _db = nullptr;
    }
}

namespace {

bool IsBusy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }
bool IsDamaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

} // namespace

int EmbeddedDocumentBackend::SetUpSchema()
{
    // WAL without a sync per commit: a crash of the program loses nothing, a power cut
    // may lose the last writes, which a stand-in server can afford.
    const char* steps[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        // One transaction, taken as a writer at once: a second process setting up the
        // same store waits for it instead of failing halfway.
        "BEGIN IMMEDIATE",
        "CREATE TABLE IF NOT EXISTS documents ("
        " parent TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, PRIMARY KEY (parent, id))",
        // `value` has no declared type, so integers, reals and texts keep their own kind
        // and compare as numbers or as UTF-8 bytes.
        "CREATE TABLE IF NOT EXISTS field_index ("
        " parent TEXT NOT NULL, field TEXT NOT NULL, rank INTEGER NOT NULL, value, id TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS field_order ON field_index (parent, field, rank, value, id)",
        "CREATE INDEX IF NOT EXISTS field_document ON field_index (parent, id)",
        "COMMIT",
    };
    // A process opening the store while another writes without pause waits its turn
    // as a writer does.
    std::unique_ptr<FolderLock> turn;
    try {
        turn = TakeTurn(std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS));
    } catch (const DocumentDatabaseException& e) {
        _failedStep = e.what();
        return SQLITE_BUSY;
    }
    for (const char* sql : steps) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int code = sqlite3_errcode(_db) & 0xff;
            _failedStep = std::string(sql) + ": " + sqlite3_errmsg(_db);
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return code;
        }
        if (std::string_view(sql) == "BEGIN IMMEDIATE") {
            turn.reset();
        }
    }
    // A check reads every page, which at every start would grow with the boards kept.
    // A file too damaged to open fails the steps above; damage inside shows when it is
    // read, and only then is the whole file checked.
    if (!_checkAtOpen) {
        return SQLITE_OK;
    }
    _checkAtOpen = false;
    // The first row of a quick check is "ok" for a sound file.
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            auto verdict = ColumnText(check, 0);
            code = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            _failedStep = "the check found " + verdict;
        } else {
            _failedStep = std::string("the check: ") + sqlite3_errmsg(_db);
        }
    } else {
        _failedStep = std::string("the check: ") + sqlite3_errmsg(_db);
    }
    sqlite3_finalize(check);
    return code & 0xff;
}

void EmbeddedDocumentBackend::Open()
{
    if (_db && !_reopen) {
        return;
    }
    Close();
    _reopen = false;
    std::error_code ec;
    if (_file.has_parent_path()) {
        std::filesystem::create_directories(_file.parent_path(), ec);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
    bool movedAside = false;
    for (;;) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(
            _file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close(db);
            throw DocumentDatabaseException(
                DocumentErrorCode::Internal, "cannot open the document store " + _file.string() + ": " + detail);
        }
        _db = db;
        sqlite3_busy_handler(_db, &EmbeddedDocumentBackend::WaitWhileBusy, this);
        const int code = SetUpSchema();
        if (code == SQLITE_OK) {
            return;
        }
        const std::string step = _failedStep;
        Close();
        if (IsDamaged(code) && !movedAside) {
            // Kept for inspection with its log, which must not be replayed into the fresh store.
            std::filesystem::path aside;
            try {
                aside = DamagedFile::MoveAside(_file, {"-wal", "-shm", "-journal"});
            } catch (const std::exception& e) {
                throw DocumentDatabaseException(DocumentErrorCode::Internal,
                    "the document store " + _file.string() + " is damaged (" + step +
                        ") and cannot be moved aside: " + e.what());
            }
            Log::Error("The document store " + _file.string() + " is damaged (" + step + "); it was moved to " +
                aside.string() + " and a fresh store was started");
            movedAside = true;
            continue;
        }
        // Some lock waits end at once instead of calling the busy handler (another
        // process switching the journal, or setting up the same fresh file): try again
        // for as long as a busy statement would have waited.
        if (IsBusy(code) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        throw DocumentDatabaseException(
            DocumentErrorCode::Internal, "cannot set up the document store " + _file.string() + ": " + step);
    }
}

sqlite3_stmt* EmbeddedDocumentBackend::Prepare(sqlite3_stmt*& slot, const char* sql)
{
    Open();
    if (!slot && sqlite3_prepare_v2(_db, sql, -1, &slot, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot prepare \"") + sql + "\"");
    }
    return slot;
}

void EmbeddedDocumentBackend::SetServerClock(std::function<Timestamp()> clock)
{
    std::lock_guard lock(_clockMutex);
    _serverClock = std::move(clock);
}

Timestamp EmbeddedDocumentBackend::ServerNow()
{
    std::lock_guard lock(_clockMutex);
    return _serverClock ? _serverClock() : Timestamp::Now();
}

int EmbeddedDocumentBackend::WaitWhileBusy(void* self, int tries)
{
    auto& backend = *static_cast<EmbeddedDocumentBackend*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) {
        backend._busyUntil = backend._writeDeadline.value_or(now + std::chrono::milliseconds(BUSY_TIMEOUT_MS));
    }
    if (now >= backend._busyUntil) {
        return 0;
    }
    // Short waits: a writer holding the turn should be in as soon as the file is free.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

std::unique_ptr<FolderLock> EmbeddedDocumentBackend::TakeTurn(std::chrono::steady_clock::time_point deadline)
{
    // SQLite lets a waiting writer in only when it happens to look while the file is
    // free, so a process writing without pause would keep another out past the limit.
    // A writer takes the turn first and holds it until its transaction has begun: the
    // one that just wrote cannot begin again before the one that waited.
    for (;;) {
        std::unique_ptr<FolderLock> turn;
        try {
            turn = FolderLock::TryAcquire(_file.string() + "-turn");
        } catch (const std::exception&) {
            return nullptr; // without a turn the store's own lock still keeps writers apart
        }
        if (turn) {
            return turn;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw DocumentDatabaseException(DocumentErrorCode::Internal,
                "cannot write to the document store " + _file.string() + ": other writers kept it busy");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

namespace {

// The wait for the turn and the wait for the file count against one limit.
struct WriteDeadline {
    std::optional<std::chrono::steady_clock::time_point>& slot;
    WriteDeadline(std::optional<std::chrono::steady_clock::time_point>& s, std::chrono::steady_clock::time_point at)
        : slot(s)
    {
        slot = at;
    }
    ~WriteDeadline() { slot.reset(); }
    WriteDeadline(const WriteDeadline&) = delete;
    WriteDeadline& operator=(const WriteDeadline&) = delete;
};

} // namespace

void EmbeddedDocumentBackend::BeginWriting()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
    auto turn = TakeTurn(deadline);
    WriteDeadline limit(_writeDeadline, deadline);
    // Taken as a writer from the start, so that what the body reads cannot change
    // before it writes, and a busy store is waited for rather than failed.
    Exec("BEGIN IMMEDIATE");
}

template <class F>
void EmbeddedDocumentBackend::InWriteTransaction(F&& body)
{
    Open();
    BeginWriting();
    try {
        body();
        Exec("COMMIT");
    } catch (...) {
        if (_db) {
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

void EmbeddedDocumentBackend::Write(const std::string& parent, const std::string& id, const DataMap& data)
{
    std::string encoded = Encode(data, "the document " + parent + "/" + id + " cannot be stored");
    auto* put = Prepare(_putDocument, "INSERT OR REPLACE INTO documents (parent, id, data) VALUES (?1, ?2, ?3)");
    auto* clear = Prepare(_clearFields, "DELETE FROM field_index WHERE parent = ?1 AND id = ?2");
    auto* field =
        Prepare(_putField, "INSERT INTO field_index (parent, field, rank, value, id) VALUES (?1, ?2, ?3, ?4, ?5)");
    {
        Reset r{put};
        BindText(put, 1, parent);
        BindText(put, 2, id);
        BindText(put, 3, encoded);
        if (sqlite3_step(put) != SQLITE_DONE) {
            Fail("cannot store the document " + parent + "/" + id);
        }
    }
    {
        Reset r{clear};
        BindText(clear, 1, parent);
        BindText(clear, 2, id);
        if (sqlite3_step(clear) != SQLITE_DONE) {
            Fail("cannot re-index the document " + parent + "/" + id);
        }
    }
    for (const auto& [name, value] : data) {
        Reset r{field};
        BindText(field, 1, parent);
        BindText(field, 2, name);
        sqlite3_bind_int(field, 3, Rank(value.Type()));
        switch (value.Type()) {
        case DocumentValueType::Boolean: sqlite3_bind_int(field, 4, value.AsBoolean() ? 1 : 0); break;
        case DocumentValueType::Integer: sqlite3_bind_int64(field, 4, value.AsInteger()); break;
        case DocumentValueType::Double: sqlite3_bind_double(field, 4, value.AsDouble()); break;
        case DocumentValueType::Timestamp:
            sqlite3_bind_int64(field, 4, value.AsTimestamp().ToUnixMicroseconds());
            break;
        case DocumentValueType::String: BindText(field, 4, value.AsString()); break;
        default: sqlite3_bind_null(field, 4); break;
        }
        BindText(field, 5, id);
        if (sqlite3_step(field) != SQLITE_DONE) {
            Fail("cannot index the field " + name + " of " + parent + "/" + id);
        }
    }
}

void EmbeddedDocumentBackend::Set(const std::string& parent, const std::string& id, const DataMap& data)
{
    auto resolved = ResolveServerTimestamps(data, ServerNow());
    InWriteTransaction([&] { Write(parent, id, resolved); });
}

void EmbeddedDocumentBackend::Update(const std::string& parent, const std::string& id, const DataMap& fields)
{
    auto resolved = ResolveServerTimestamps(fields, ServerNow());
    InWriteTransaction([&] {
        auto current = Get(parent, id);
        if (!current) {
            throw DocumentDatabaseException(
                DocumentErrorCode::NotFound, "no document to update at " + parent + "/" + id);
        }
        for (const auto& [name, value] : resolved) {
            (*current)[name] = value;
        }
        Write(parent, id, *current);
    });
}

std::optional<DataMap> EmbeddedDocumentBackend::Get(const std::string& parent, const std::string& id)
{
    auto* get = Prepare(_getDocument, "SELECT data FROM documents WHERE parent = ?1 AND id = ?2");
    Reset r{get};
    BindText(get, 1, parent);
    BindText(get, 2, id);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_DONE) {
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        Fail("cannot read the document " + parent + "/" + id);
    }
    const auto text = ColumnView(get, 0);
    if (text.size() > UnreadableDocuments::MAX_BYTES) {
        throw DocumentDatabaseException(DocumentErrorCode::Internal,
            "the stored document " + parent + "/" + id + " is larger than " +
                std::to_string(UnreadableDocuments::MAX_BYTES) + " bytes");
    }
    return DecodeStored(parent, id, text);
}

DataMap EmbeddedDocumentBackend::DecodeStored(const std::string& parent, const std::string& id, std::string_view text)
{
    std::string path = parent + "/" + id;
    auto it = _decoded.find(path);
    if (it != _decoded.end() && it->second.text == text) {
        return it->second.data;
    }
    DataMap data = Decode(text, path);
    if (it == _decoded.end() && _decoded.size() >= DECODED_LIMIT) {
        _decoded.clear();
    }
    _decoded.insert_or_assign(std::move(path), Decoded{std::string(text), data});
    return data;
}

std::vector<StoredDocument> EmbeddedDocumentBackend::QueryDescending(
    const std::string& parent, const std::string& field, int limit)
{
    std::vector<StoredDocument> out;
    if (limit <= 0) {
        return out;
    }
    auto* q = Prepare(_query, QUERY_SQL);
    Reset r{q};
    BindText(q, 1, parent);
    BindText(q, 2, field);
    sqlite3_bind_int(q, 3, limit);
    for (;;) {
        int rc = sqlite3_step(q);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            Fail("cannot query " + parent + " by " + field);
        }
        auto id = ColumnText(q, 0);
        auto data = UnreadableDocuments::ReadRow(
            parent, id, ColumnView(q, 1), [&](std::string_view text) { return DecodeStored(parent, id, text); });
        if (data) {
            out.push_back(StoredDocument{std::move(id), std::move(*data)});
        }
    }
    return out;
}

void EmbeddedDocumentBackend::ReadAhead(const std::string& parent, const std::string& field, int limit)
{
    QueryDescending(parent, field, limit);
}

std::string EmbeddedDocumentBackend::QueryPlan()
{
    Open();
    std::string sql = std::string("EXPLAIN QUERY PLAN ") + QUERY_SQL;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        Fail("cannot explain the ordered query");
    }
    std::string plan;
    while (sqlite3_step(s) == SQLITE_ROW) {
        plan += ColumnText(s, 3) + "\n";
    }
    sqlite3_finalize(s);
    return plan;
}
