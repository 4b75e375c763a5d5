#pragma once

#include <exception>
#include <string>

// What a caught failure says, for a log line; a throw of a non-exception still reads.
inline std::string ExceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
