#pragma once

#include <stdexcept>

// A window was asked for where there is no display to show it: the video system
// found only a driver that draws nowhere, and nobody chose that driver.
class NoDisplayException : public std::runtime_error {
public:
    NoDisplayException() : std::runtime_error("no display was found") {}
};
