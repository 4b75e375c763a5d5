#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cloud/IDocumentBackend.h"
#include "platform/cloud/Timestamp.h"

class FolderLock;
struct sqlite3;
struct sqlite3_stmt;

// The hosted database stood in for by a SQLite file of its own. Each document is one
// row of typed JSON; every top-level field also has a row in a field index, so that a
// query ordered by one field walks an index instead of scanning the collection.
// The file is opened at the first operation, so a bad location fails operations, not
// the program's start. Several processes may share the file; a damaged file is kept
// aside and a fresh store started in its place.
class EmbeddedDocumentBackend : public IDocumentBackend {
public:
    explicit EmbeddedDocumentBackend(std::filesystem::path file);
    ~EmbeddedDocumentBackend() override;
    EmbeddedDocumentBackend(const EmbeddedDocumentBackend&) = delete;
    EmbeddedDocumentBackend& operator=(const EmbeddedDocumentBackend&) = delete;

    void Set(const std::string& collectionPath, const std::string& id, const DataMap& data) override;
    void Update(const std::string& collectionPath, const std::string& id, const DataMap& fields) override;
    std::optional<DataMap> Get(const std::string& collectionPath, const std::string& id) override;
    std::vector<StoredDocument> QueryDescending(
        const std::string& collectionPath, const std::string& field, int limit) override;
    // Runs the query and drops its rows: their pages are then in SQLite's cache and
    // their documents decoded, which the first read of a large board otherwise pays for.
    void ReadAhead(const std::string& collectionPath, const std::string& field, int limit) override;

    // The server's clock for resolving server timestamps; the real clock by default.
    void SetServerClock(std::function<Timestamp()> clock);
    // SQLite's plan for the ordered query, for checking that it uses the index.
    std::string QueryPlan();

    const std::filesystem::path& File() const { return _file; }

    // How long an operation waits for another process's write before it fails.
    static constexpr int BUSY_TIMEOUT_MS = 10000;

private:
    void Open();
    void Close();
    // The schema, and a quick check of the file once damage was seen; the SQLite result code.
    int SetUpSchema();
    // Waits for this process's turn among the writers, then begins a write transaction.
    void BeginWriting();
    // The writers' turn, held until a write transaction has begun; null when the turn's
    // file cannot be opened. Fails as busy at `deadline`.
    std::unique_ptr<FolderLock> TakeTurn(std::chrono::steady_clock::time_point deadline);
    static int WaitWhileBusy(void* self, int tries);
    template <class F>
    void InWriteTransaction(F&& body);
    sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
    void Exec(const char* sql);
    void Write(const std::string& collectionPath, const std::string& id, const DataMap& data);
    [[noreturn]] void Fail(const std::string& what);
    Timestamp ServerNow();

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _putDocument = nullptr;
    sqlite3_stmt* _getDocument = nullptr;
    sqlite3_stmt* _clearFields = nullptr;
    sqlite3_stmt* _putField = nullptr;
    sqlite3_stmt* _query = nullptr;
    bool _reopen = false;
    bool _checkAtOpen = false;
    std::string _failedStep;
    std::optional<std::chrono::steady_clock::time_point> _writeDeadline;
    std::chrono::steady_clock::time_point _busyUntil;

    // Documents as last decoded, by path, with the stored text they came from: a board
    // is read again and again, and decoding its documents cost ten times the query.
    struct Decoded {
        std::string text;
        DataMap data;
    };
    std::unordered_map<std::string, Decoded> _decoded;
    DataMap DecodeStored(const std::string& parent, const std::string& id, std::string_view text);
    std::mutex _clockMutex;
    std::function<Timestamp()> _serverClock;
};
