#include "platform/cloud/LibpqOnDemand.h"

#include <libpq-fe.h>

#include "platform/core/LibraryOnDemand.h"

namespace {

// The static inside is built at the first call, and C++ lets only one thread build it, so threads
// that call together share one library object.
LibraryOnDemand& Lib()
{
    static LibraryOnDemand library("libpq.so.5", "the PostgreSQL client library");
    return library;
}

} // namespace

void* LibpqOnDemand::Find(const char* name) { return Lib().Find(name); }

std::string LibpqOnDemand::LoadError() { return Lib().LoadError(); }

// Each call the backend makes, passed on; a call it starts making needs its line here,
// or the program fails to link naming it. Without the library a connection never starts
// (null, with the reason as its error message) and everything asked of it answers as of
// a broken connection.
#define FORWARD(name, fallback, ...) \
    auto* f = Lib().Function<&name>(#name); \
    return f ? f(__VA_ARGS__) : fallback

extern "C" {

PGconn* PQconnectStartParams(const char* const* keywords, const char* const* values, int expandDbname)
{
    // The macro expands to a declaration and a return, so it can stand only once in a function and
    // must come last.
    FORWARD(PQconnectStartParams, nullptr, keywords, values, expandDbname);
}
PostgresPollingStatusType PQconnectPoll(PGconn* conn) { FORWARD(PQconnectPoll, PGRES_POLLING_FAILED, conn); }
ConnStatusType PQstatus(const PGconn* conn) { FORWARD(PQstatus, CONNECTION_BAD, conn); }
char* PQerrorMessage(const PGconn* conn)
{
    // The caller gets a pointer into this text, so it is static; a local string would be gone on
    // return.
    static const std::string missing = LibpqOnDemand::LoadError() + "\n";
    FORWARD(PQerrorMessage, const_cast<char*>(missing.c_str()), conn);
}
int PQsocket(const PGconn* conn) { FORWARD(PQsocket, -1, conn); }
int PQbackendPID(const PGconn* conn) { FORWARD(PQbackendPID, 0, conn); }
void PQfinish(PGconn* conn)
{
    // There is no value to return here, so the forwarding is written out; without the library
    // there is nothing to release.
    if (auto* f = Lib().Function<&PQfinish>("PQfinish")) {
        f(conn);
    }
}
int PQsendQuery(PGconn* conn, const char* query) { FORWARD(PQsendQuery, 0, conn, query); }
int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
    const char* const* paramValues, const int* paramLengths, const int* paramFormats, int resultFormat)
{
    FORWARD(PQsendQueryParams, 0, conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
        resultFormat);
}
int PQconsumeInput(PGconn* conn) { FORWARD(PQconsumeInput, 0, conn); }
// "Not busy" lets Collect() go on to PQgetResult instead of waiting for input that cannot come.
int PQisBusy(PGconn* conn) { FORWARD(PQisBusy, 0, conn); }
// Null is libpq's sign for "no more results", which ends Collect()'s loop.
PGresult* PQgetResult(PGconn* conn) { FORWARD(PQgetResult, nullptr, conn); }
ExecStatusType PQresultStatus(const PGresult* res) { FORWARD(PQresultStatus, PGRES_FATAL_ERROR, res); }
char* PQresultErrorMessage(const PGresult* res) { FORWARD(PQresultErrorMessage, const_cast<char*>(""), res); }
char* PQresultErrorField(const PGresult* res, int fieldcode) { FORWARD(PQresultErrorField, nullptr, res, fieldcode); }
int PQntuples(const PGresult* res) { FORWARD(PQntuples, 0, res); }
int PQnfields(const PGresult* res) { FORWARD(PQnfields, 0, res); }
char* PQgetvalue(const PGresult* res, int row, int field)
{
    FORWARD(PQgetvalue, const_cast<char*>(""), res, row, field);
}
int PQgetlength(const PGresult* res, int row, int field) { FORWARD(PQgetlength, 0, res, row, field); }
// Answering "null" keeps a caller from asking for the value.
int PQgetisnull(const PGresult* res, int row, int field) { FORWARD(PQgetisnull, 1, res, row, field); }
void PQclear(PGresult* res)
{
    if (auto* f = Lib().Function<&PQclear>("PQclear")) {
        f(res);
    }
}

} // extern "C"
