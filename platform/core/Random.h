#pragma once

#include <cstdint>

// The engine's one global generator of uniform random numbers. Seeded from fresh
// entropy at first use; tests seed it for a known sequence. Main thread only.
class Random {
public:
    // A float in [0, 1], both ends included.
    static float Value();
    static void InitState(std::uint32_t seed);
    // Fresh entropy for seeding other generators.
    static std::uint32_t Entropy();
};
