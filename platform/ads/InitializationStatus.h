#pragma once

#include <string>

// The ads kit's answer to its initialisation.
struct InitializationStatus {
    bool ready = false;
    std::string message;
};
