/*
 * Controls a PostgreSQL server by running a shell script and sends it SQL through libpq, and
 * builds one database per test on top of that. A server made by the default constructor gets a
 * folder of its own and is stopped by the destructor, while the shared one only points at a folder
 * named in the environment and is left running. Failed script commands and refused SQL are thrown
 * as std::runtime_error, which the destructors catch. A test database keeps a reference to its
 * server, so the server must outlive it.
 */
#include "tests/support/cloud/PostgresTestServer.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include <libpq-fe.h>
#include <unistd.h>

std::filesystem::path PostgresTestServer::Script()
{
    return std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / "tests" / "support" / "cloud" / "postgres-server.sh";
}

PostgresTestServer& PostgresTestServer::Shared()
{
    // Evaluated on the first call only; if it throws, the static stays unset and the next call
    // tries again. The object is never deleted, so no destructor runs for it at exit.
    static PostgresTestServer* shared = [] {
        const char* dir = std::getenv("BRIMVALE_TEST_POSTGRES_DIR");
        if (!dir || !*dir) {
            throw std::runtime_error("BRIMVALE_TEST_POSTGRES_DIR names no server: run these tests through ctest, "
                                     "which starts one");
        }
        return new PostgresTestServer(std::filesystem::path(dir));
    }();
    return *shared;
}

PostgresTestServer::PostgresTestServer(std::filesystem::path folder) : _folder(std::move(folder)) {}

PostgresTestServer::PostgresTestServer() : _own(true)
{
    // Short, since the socket's path has a small limit.
    char pattern[] = "/tmp/brimvale-pg-XXXXXX";
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
    if (!mkdtemp(pattern)) {
        throw std::runtime_error("cannot make a folder for a test server");
    }
    _folder = pattern;
    Run("new " + _folder.string() + " " + std::to_string(getpid()));
}

PostgresTestServer::~PostgresTestServer()
{
    if (_own) {
        // An exception leaving a destructor would end the whole test program, so a failed stop is
        // only printed.
        try {
            Run("stop " + _folder.string());
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
        }
    }
}

void PostgresTestServer::Run(const std::string& command) const
{
    auto line = Script().string() + " " + command;
    // Nonzero covers both a script that reports failure and a shell that could not be started.
    if (std::system(line.c_str()) != 0) {
        throw std::runtime_error("the test server failed: " + line);
    }
}

void PostgresTestServer::Crash()
{
    // The server runs without synchronous commits, so a crash would take the last commits
    // with it, which one that keeps its promises never does.
    Admin("CHECKPOINT");
    Run("crash " + _folder.string());
}
void PostgresTestServer::Start() { Run("start " + _folder.string()); }
void PostgresTestServer::StartPooler(int size) { Run("pooler " + _folder.string() + " " + std::to_string(size)); }

std::string PostgresTestServer::PoolerConnection(const std::string& database, const std::string& role) const
{
    // libpq reads a host that starts with a slash as a socket directory; the port then picks the
    // socket file in it, here .s.PGSQL.6432.
    return "host=" + (_folder / "pooler").string() + " port=6432 dbname=" + database + " user=" + role;
}

std::string PostgresTestServer::Connection(const std::string& database, const std::string& role) const
{
    return "host=" + _folder.string() + " dbname=" + database + " user=" + role;
}

void PostgresTestServer::Admin(const std::string& sql, const std::string& database) const
{
    auto info = Connection(database, "brimvale_admin");
    PGconn* conn = PQconnectdb(info.c_str());
    // The message is copied here because PQclear and PQfinish free libpq's own text. Throwing
    // waits until both have run, so a refused statement leaks neither result nor connection.
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PGresult* result = PQexec(conn, sql.c_str());
        auto status = PQresultStatus(result);
        // Statements that return rows count as success too, though the rows are dropped.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            error = PQresultErrorMessage(result);
        }
        PQclear(result);
    }
    PQfinish(conn);
    if (!error.empty()) {
        throw std::runtime_error("the test server refused \"" + sql + "\": " + error);
    }
}

PostgresTestDatabase::PostgresTestDatabase(const PostgresTestServer& server, int step, bool operatorRevokes)
    : _server(server)
{
    static std::atomic<int> count{0};
    // The process id separates test processes sharing one server, the counter separates databases
    // within a process: process 4711 makes test_4711_0, then test_4711_1.
    _name = "test_" + std::to_string(getpid()) + "_" + std::to_string(count++);
    // Sent in a call of its own, since PostgreSQL refuses CREATE DATABASE inside a transaction and
    // several statements in one PQexec would form one.
    _server.Admin("CREATE DATABASE " + _name + " OWNER brimvale_owner STRATEGY FILE_COPY");
    // As the set-up in the README does it: the game's role may connect, and nothing more.
    if (operatorRevokes) {
        _server.Admin("REVOKE ALL ON DATABASE " + _name + " FROM PUBLIC");
    }
    _server.Admin("GRANT CONNECT ON DATABASE " + _name + " TO brimvale_player");
    Upgrade(step);
}

void PostgresTestDatabase::Upgrade(int step) const
{
    PostgresConnection owner(Connection("brimvale_owner"));
    // The limit is a point in time, 30 seconds from now, rather than a duration.
    PostgresLayout::Ensure(owner, OrderedFields(), PostgresConnection::Clock::now() + std::chrono::seconds(30), step);
}

void PostgresTestDatabase::Set(PostgresConnection& connection, const std::string& parent, const std::string& id,
    const std::string& data, const std::string& key)
{
    // The values travel as parameters, so quotes in the JSON need no escaping.
    connection.Execute("SELECT brimvale.set_document($1, $2, $3::jsonb, '[]', $4)", {parent, id, data, key},
        PostgresConnection::Clock::now() + std::chrono::seconds(10));
}

PostgresTestDatabase::~PostgresTestDatabase()
{
    try {
        // FORCE ends sessions still connected, which would otherwise make the drop fail. Admin
        // connects to the postgres database by default, as PostgreSQL cannot drop the one a
        // session is using.
        _server.Admin("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A crashed test server takes its databases along.
    }
}

std::unique_ptr<PostgresDocumentBackend> PostgresTestDatabase::Player(
    const std::filesystem::path& dataFolder, double timeoutSeconds) const
{
    return std::make_unique<PostgresDocumentBackend>(PostgresDocumentBackend::Options{
        Connection(), dataFolder / "cloud" / "player.key", timeoutSeconds, OrderedFields()});
}
