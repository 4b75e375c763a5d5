#pragma once

#include <stdexcept>
#include <string>

#include "platform/cloud/DocumentErrorCode.h"

// The failure of one document database operation, as the awaiting caller sees it.
class DocumentDatabaseException : public std::runtime_error {
public:
    DocumentDatabaseException(DocumentErrorCode code, const std::string& message)
        : std::runtime_error(message), _code(code)
    {}
    DocumentErrorCode Code() const { return _code; }

private:
    DocumentErrorCode _code;
};
