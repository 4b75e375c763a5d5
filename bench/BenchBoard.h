#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/BenchScores.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"

// A board of `players` score documents in one period of the embedded store. The first
// thousand go through the store's own write, every field indexed as a player's
// documents are; larger boards copy those rows under new ids in one transaction, since
// a million writes of their own would take the run's time to fill.
inline void FillBoard(const std::filesystem::path& file, const std::string& period, int players)
{
    constexpr int WRITTEN = 1000;
    {
        EmbeddedDocumentBackend backend(file);
        for (int i = 0; i < std::min(players, WRITTEN); ++i) {
            backend.Set(period, "player" + std::to_string(i), ScoreDocument(i));
        }
    }
    if (players <= WRITTEN) {
        return;
    }
    if (players % WRITTEN != 0) {
        throw std::invalid_argument("a board larger than a thousand grows by whole thousands");
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string copies = "WITH RECURSIVE copy(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < " +
        std::to_string(players / WRITTEN - 1) + ") ";
    const std::string sql = "PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; BEGIN; " + copies +
        "INSERT INTO documents (parent, id, data) SELECT d.parent, d.id || '-' || copy.n, d.data "
        "FROM documents d, copy WHERE d.parent = ?1; " +
        copies +
        "INSERT INTO field_index (parent, field, rank, value, id) "
        "SELECT f.parent, f.field, f.rank, f.value, f.id || '-' || copy.n FROM field_index f, copy "
        "WHERE f.parent = ?1; COMMIT; PRAGMA wal_checkpoint(TRUNCATE);";
    const char* rest = sql.c_str();
    while (rest && *rest) {
        sqlite3_stmt* step = nullptr;
        if (sqlite3_prepare_v2(db, rest, -1, &step, &rest) != SQLITE_OK) {
            const std::string error = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error("cannot fill the board: " + error);
        }
        if (!step) {
            break;
        }
        if (sqlite3_bind_parameter_count(step) > 0) {
            sqlite3_bind_text(step, 1, period.c_str(), -1, SQLITE_TRANSIENT);
        }
        int code = SQLITE_ROW;
        while (code == SQLITE_ROW) {
            code = sqlite3_step(step);
        }
        sqlite3_finalize(step);
        if (code != SQLITE_DONE) {
            const std::string error = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error("cannot fill the board: " + error);
        }
    }
    sqlite3_close(db);
}
