#pragma once

#include <string>

// What the cloud kit's dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// The status's name, as it is logged.
std::string DependencyStatusName(DependencyStatus status);
