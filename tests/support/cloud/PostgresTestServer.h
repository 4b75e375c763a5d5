#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/cloud/PostgresDocumentBackend.h"
#include "platform/cloud/PostgresLayout.h"
#include "tests/support/TempDir.h"

// A private PostgreSQL server for tests and benchmarks: the one the run shares (started and stopped by
// ctest around the tests that need it), or one of a test's own, stopped when it goes.
// Its roles: brimvale_admin (superuser), brimvale_owner (owns the layout) and
// brimvale_player (what the game connects as).
class PostgresTestServer {
public:
    // The run's server; fails the test when ctest did not start one.
    static PostgresTestServer& Shared();
    // A new server in a folder of its own.
    PostgresTestServer();
    ~PostgresTestServer();
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    std::string Connection(const std::string& database, const std::string& role) const;
    // Runs SQL as the superuser; throws std::runtime_error with the server's message.
    void Admin(const std::string& sql, const std::string& database = "postgres") const;

    // Its own server only: a connection pooler in transaction mode in front of it, holding
    // at most `size` connections to the server, and the connection string that reaches it.
    void StartPooler(int size);
    std::string PoolerConnection(const std::string& database, const std::string& role) const;
    // Its own server only: stop at once as a crash would, and start again.
    void Crash();
    void Start();

    static std::filesystem::path Script();

private:
    explicit PostgresTestServer(std::filesystem::path folder);
    void Run(const std::string& command) const;

    std::filesystem::path _folder;
    bool _own = false;
};

// A database of one test on a server, made as the README's operator makes it (or without
// the operator's revoke), with the layout made by its owner up to `step`; dropped at the end.
class PostgresTestDatabase {
public:
    explicit PostgresTestDatabase(
        const PostgresTestServer& server, int step = PostgresLayout::LatestStep(), bool operatorRevokes = true);
    ~PostgresTestDatabase();
    PostgresTestDatabase(const PostgresTestDatabase&) = delete;
    PostgresTestDatabase& operator=(const PostgresTestDatabase&) = delete;

    const std::string& Name() const { return _name; }
    std::string Connection(const std::string& role = "brimvale_player") const
    {
        return _server.Connection(_name, role);
    }
    // The game's backend, its key in `dataFolder`.
    std::unique_ptr<PostgresDocumentBackend> Player(
        const std::filesystem::path& dataFolder, double timeoutSeconds = 10) const;
    static std::vector<std::string> OrderedFields() { return {"Points", "Session"}; }
    // Brings the layout up to `step`, as the owner's game does.
    void Upgrade(int step = PostgresLayout::LatestStep()) const;
    // The game's own write, called on a raw connection as any game of any layout calls it.
    static void Set(PostgresConnection& connection, const std::string& parent, const std::string& id,
        const std::string& data, const std::string& key);

private:
    const PostgresTestServer& _server;
    std::string _name;
};
