#pragma once

#include <stdexcept>
#include <string>

// A template that cannot be built: the message names the file and the field.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
