/*
 * Drives libpq's non-blocking calls from a blocking interface, so that each wait is a poll() cut
 * off by the caller's deadline. Execute and ExecuteScript open the connection if needed, send, and
 * leave the answer to Collect, which reads it to its end. Where the connection cannot be used
 * further, Lost, WaitFor or Collect closes it before throwing, and IsOpen() then tells the caller
 * whether a new connection is needed. Server errors become document error codes in CodeOf, which
 * relies on the SQLSTATEs that the layout's SQL functions raise.
 */
#include "platform/cloud/PostgresConnection.h"

#include <cerrno>
#include <cstring>

#include <libpq-fe.h>
#include <poll.h>

#include "platform/cloud/DocumentDatabaseException.h"

namespace {

// Libpq ends its messages with a line end, which would split the text of an exception; a null
// message gives an empty text.
std::string Trimmed(const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The error classes a caller tells apart; everything else is the server's own failure.
DocumentErrorCode CodeOf(const std::string& state)
{
    // A lock that was not granted in time (55P03) is a busy server, to be tried later.
    if (state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03" || state == "57014" ||
        state == "55P03") {
        return DocumentErrorCode::Unavailable;
    }
    // The layout's functions raise this state (insufficient_privilege) for another player's
    // document, for the operator's settings and for a key that is too short.
    if (state == "42501") {
        return DocumentErrorCode::PermissionDenied;
    }
    // Raised as no_data_found by update_document when there is no row to change.
    if (state == "P0002") {
        return DocumentErrorCode::NotFound;
    }
    // The whole class of data errors; check_write's refusals arrive as 22023
    // (invalid_parameter_value) and so land here.
    if (state.rfind("22", 0) == 0) {
        return DocumentErrorCode::InvalidArgument;
    }
    return DocumentErrorCode::Internal;
}

// Frees the result on every way out of Collect's loop body, also when building a row throws.
struct ResultGuard {
    PGresult* result;
    ~ResultGuard() { PQclear(result); }
};

} // namespace

PostgresConnection::PostgresConnection(std::string connection) : _connection(std::move(connection)) {}

PostgresConnection::~PostgresConnection() { Close(); }

int PostgresConnection::ServerProcess() const { return _conn ? PQbackendPID(_conn) : 0; }

void PostgresConnection::Close()
{
    if (_conn) {
        PQfinish(_conn);
        _conn = nullptr;
    }
}

void PostgresConnection::Lost(const std::string& what)
{
    // The message belongs to the connection and goes with it, so it is copied before Close().
    std::string detail = _conn ? Trimmed(PQerrorMessage(_conn)) : "";
    Close();
    throw DocumentDatabaseException(DocumentErrorCode::Unavailable, what + (detail.empty() ? "" : ": " + detail));
}

void PostgresConnection::WaitFor(bool forWriting, Clock::time_point deadline, const char* what)
{
    for (;;) {
        // Worked out anew in each round, so a wait interrupted by a signal goes on with what is
        // left and not with the full time. Less than a whole millisecond counts as none.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            // An answer may still be on its way; on a connection kept open it would be taken for
            // the next statement's.
            Close();
            throw DocumentDatabaseException(
                DocumentErrorCode::Unavailable, std::string("the document database did not ") + what + " in time");
        }
        // The socket is asked for each time because libpq may change it while connecting, for
        // example when it goes on to another address.
        pollfd fd{PQsocket(_conn), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
        if (fd.fd < 0) {
            Lost("the connection to the document database is gone");
        }
        int rc = poll(&fd, 1, static_cast<int>(left));
        // An error or hang-up on the socket also ends the wait here; the libpq call that follows
        // finds it out.
        if (rc > 0) {
            return;
        }
        if (rc < 0 && errno != EINTR) {
            Lost(std::string("cannot wait for the document database: ") + std::strerror(errno));
        }
    }
}

void PostgresConnection::Open(Clock::time_point deadline)
{
    if (_conn) {
        return;
    }
    // The setting is a whole connection string; libpq reads it as the database name's
    // expansion, so every other keyword can still come from it.
    const char* keys[] = {"dbname", "client_encoding", "application_name", nullptr};
    // Libpq lets a later keyword win, so the encoding and the application name hold whatever the
    // connection string says about them. The final 1 asks for the expansion.
    const char* values[] = {_connection.c_str(), "UTF8", "brimvale", nullptr};
    _conn = PQconnectStartParams(keys, values, 1);
    if (!_conn) {
        throw DocumentDatabaseException(
            DocumentErrorCode::Unavailable, "cannot start a connection to the document database");
    }
    if (PQstatus(_conn) == CONNECTION_BAD) {
        Lost("cannot connect to the document database");
    }
    // Libpq's rule for a connection just started: wait until the socket can be written before the
    // first PQconnectPoll.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    for (;;) {
        if (state == PGRES_POLLING_OK) {
            return;
        }
        if (state == PGRES_POLLING_FAILED) {
            Lost("cannot connect to the document database");
        }
        WaitFor(state == PGRES_POLLING_WRITING, deadline, "accept the connection");
        state = PQconnectPoll(_conn);
    }
}

std::vector<PostgresConnection::Row> PostgresConnection::Collect(Clock::time_point deadline)
{
    std::vector<Row> rows;
    // Only the first failure is kept, and reading goes on after it: libpq takes no new statement
    // until PQgetResult has returned null.
    std::optional<DocumentDatabaseException> failure;
    for (;;) {
        while (PQisBusy(_conn)) {
            WaitFor(false, deadline, "answer");
            if (!PQconsumeInput(_conn)) {
                Lost("the connection to the document database was lost");
            }
        }
        PGresult* result = PQgetResult(_conn);
        if (!result) {
            break;
        }
        ResultGuard guard{result};
        auto status = PQresultStatus(result);
        if (status == PGRES_TUPLES_OK) {
            int columns = PQnfields(result);
            for (int r = 0; r < PQntuples(result); ++r) {
                Row row;
                for (int c = 0; c < columns; ++c) {
                    if (PQgetisnull(result, r, c)) {
                        row.emplace_back();
                    } else {
                        // Built with the length the server gave; a NULL became an empty optional
                        // above, so it stays distinct from an empty text.
                        row.emplace_back(std::string(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
                    }
                }
                rows.push_back(std::move(row));
            }
        } else if (status != PGRES_COMMAND_OK && !failure) {
            const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
            failure.emplace(CodeOf(state ? state : ""), Trimmed(primary ? primary : PQresultErrorMessage(result)));
        }
    }
    if (PQstatus(_conn) == CONNECTION_BAD) {
        Lost("the connection to the document database was lost");
    }
    if (failure) {
        // This covers a lock timeout (55P03) too. Closing is also what allows
        // PostgresDocumentBackend::Run to make its second try.
        if (failure->Code() == DocumentErrorCode::Unavailable) {
            Close(); // the server is going away; do not keep what it closes
        }
        throw *failure;
    }
    return rows;
}

std::vector<PostgresConnection::Row> PostgresConnection::Execute(
    const std::string& sql, const std::vector<std::optional<std::string>>& params, Clock::time_point deadline)
{
    Open(deadline);
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& p : params) {
        // Text values end at their first NUL, which would quietly name another document.
        if (p && p->find('\0') != std::string::npos) {
            throw DocumentDatabaseException(
                DocumentErrorCode::InvalidArgument, "the document database takes no NUL character in a name or value");
        }
        // These pointers lead into `params`, which must stay unchanged until the statement is
        // sent; a null pointer is sent as SQL NULL.
        values.push_back(p ? p->c_str() : nullptr);
        lengths.push_back(p ? static_cast<int>(p->size()) : 0);
    }
    // With no parameter types given the server infers them, and the last 0 asks for the rows as
    // text.
    if (!PQsendQueryParams(
            _conn, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(), lengths.data(), nullptr, 0)) {
        Lost("cannot send to the document database");
    }
    return Collect(deadline);
}

void PostgresConnection::ExecuteScript(const std::string& sql, Clock::time_point deadline)
{
    Open(deadline);
    // Only the call without parameters accepts several statements in one string; rows they return
    // are dropped.
    if (!PQsendQuery(_conn, sql.c_str())) {
        Lost("cannot send to the document database");
    }
    Collect(deadline);
}
