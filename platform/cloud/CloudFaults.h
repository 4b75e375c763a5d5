#pragma once

#include <string>

#include "platform/cloud/CloudOperation.h"

// Trouble to inject between the client and its backend, so that the slow, failing and
// no-connection paths can be tried by tests and by hand. All delays are engine time.
struct CloudFaults {
    // Each result reaches its caller this long after the backend produced it; an
    // infinite value means it never does.
    double latencySeconds = 0;
    // The operations the server fails, as a mask of CloudOperation values.
    unsigned failing = 0;
    // Nothing reaches the backend; each operation fails as unavailable after the
    // time-out, or never answers when the time-out is negative.
    bool unreachable = false;
    double unreachableTimeoutSeconds = 10;

    bool Fails(CloudOperation op) const { return (failing & static_cast<unsigned>(op)) != 0; }

    static constexpr unsigned ALL_OPERATIONS = 31;
    // "set,get" or "all" or ""; throws std::invalid_argument naming an unknown word.
    static unsigned ParseOperations(const std::string& list);
    // From the configuration's "cloud" section and its environment overrides.
    static CloudFaults FromConfig();
};
