#pragma once

#include <stdexcept>
#include <string>

// An error of the database layer, with SQLite's result code.
class SQLiteException : public std::runtime_error {
public:
    SQLiteException(int code, const std::string& message) : std::runtime_error(message), _code(code) {}
    // The primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...).
    int Code() const { return _code & 0xff; }

private:
    int _code;
};
