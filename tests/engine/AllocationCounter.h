#pragma once

#include <cstdint>

// Counts every allocation through the global operator new of this test program.
class AllocationCounter {
public:
    static std::int64_t Count();
};
