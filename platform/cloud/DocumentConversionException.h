#pragma once

#include <stdexcept>
#include <string>

// A stored value that does not have the type its reader asks for.
class DocumentConversionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
