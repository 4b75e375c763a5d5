#pragma once

#include <string>

// What the consent kit reports when an update or a form fails.
class FormError {
public:
    explicit FormError(std::string message) : _message(std::move(message)) {}
    const std::string& Message() const { return _message; }

private:
    std::string _message;
};
