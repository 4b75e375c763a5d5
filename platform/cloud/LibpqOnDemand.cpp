#include "platform/cloud/LibpqOnDemand.h"

#include <dlfcn.h>

#include <libpq-fe.h>

#include <mutex>

namespace {

struct Library {
    std::once_flag opened;
    void* handle = nullptr;
    std::string error;
};

Library& Lib()
{
    static Library library;
    std::call_once(library.opened, [] {
        library.handle = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!library.handle) {
            const char* why = dlerror();
            library.error =
                std::string("the PostgreSQL client library cannot be loaded: ") + (why ? why : "libpq.so.5");
        }
    });
    return library;
}

// The function as the header declares it, looked up once.
template <auto* Declared>
auto Function(const char* name)
{
    static auto* found = reinterpret_cast<decltype(Declared)>(LibpqOnDemand::Find(name));
    return found;
}

} // namespace

void* LibpqOnDemand::Find(const char* name)
{
    Library& lib = Lib();
    return lib.handle ? dlsym(lib.handle, name) : nullptr;
}

std::string LibpqOnDemand::LoadError() { return Lib().error; }

// Each call the backend makes, passed on; a call it starts making needs its line here,
// or the program fails to link naming it. Without the library a connection never starts
// (null, with the reason as its error message) and everything asked of it answers as of
// a broken connection.
#define FORWARD(name, fallback, ...) \
    auto* f = Function<&name>(#name); \
    return f ? f(__VA_ARGS__) : fallback

extern "C" {

PGconn* PQconnectStartParams(const char* const* keywords, const char* const* values, int expandDbname)
{
    FORWARD(PQconnectStartParams, nullptr, keywords, values, expandDbname);
}
PostgresPollingStatusType PQconnectPoll(PGconn* conn) { FORWARD(PQconnectPoll, PGRES_POLLING_FAILED, conn); }
ConnStatusType PQstatus(const PGconn* conn) { FORWARD(PQstatus, CONNECTION_BAD, conn); }
char* PQerrorMessage(const PGconn* conn)
{
    static const std::string missing = LibpqOnDemand::LoadError() + "\n";
    FORWARD(PQerrorMessage, const_cast<char*>(missing.c_str()), conn);
}
int PQsocket(const PGconn* conn) { FORWARD(PQsocket, -1, conn); }
void PQfinish(PGconn* conn)
{
    if (auto* f = Function<&PQfinish>("PQfinish")) {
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
int PQisBusy(PGconn* conn) { FORWARD(PQisBusy, 0, conn); }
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
int PQgetisnull(const PGresult* res, int row, int field) { FORWARD(PQgetisnull, 1, res, row, field); }
void PQclear(PGresult* res)
{
    if (auto* f = Function<&PQclear>("PQclear")) {
        f(res);
    }
}

} // extern "C"
