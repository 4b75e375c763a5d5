#pragma once

#include <string>

// What the ads kit reports when an ad fails to load or to show.
class AdError {
public:
    explicit AdError(std::string message) : _message(std::move(message)) {}
    const std::string& GetMessage() const { return _message; }

private:
    std::string _message;
};
