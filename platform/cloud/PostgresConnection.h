#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;

// One libpq connection whose every wait is bounded by a deadline, so that a server that
// stops answering fails the step as unavailable instead of holding the worker. Any
// failure that leaves the connection unusable closes it; the next call opens a new one.
class PostgresConnection {
public:
    using Clock = std::chrono::steady_clock;
    using Row = std::vector<std::optional<std::string>>;

    explicit PostgresConnection(std::string connection);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    bool IsOpen() const { return _conn != nullptr; }
    // The server process that answers this connection (0 when closed), for measurements.
    int ServerProcess() const;
    // Throws DocumentDatabaseException (unavailable) when the server cannot be reached in time.
    void Open(Clock::time_point deadline);
    void Close();

    // One statement whose values travel apart from its text; the rows come back as text,
    // a NULL as no value. Throws DocumentDatabaseException with the code the server's
    // answer calls for.
    std::vector<Row> Execute(
        const std::string& sql, const std::vector<std::optional<std::string>>& params, Clock::time_point deadline);
    // Several statements without values, for the layout's steps.
    void ExecuteScript(const std::string& sql, Clock::time_point deadline);

private:
    std::vector<Row> Collect(Clock::time_point deadline);
    void WaitFor(bool forWriting, Clock::time_point deadline, const char* what);
    [[noreturn]] void Lost(const std::string& what);

    std::string _connection;
    pg_conn* _conn = nullptr;
};
