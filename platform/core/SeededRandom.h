#pragma once

#include <cstdint>
#include <random>

// An integer generator with its own seed, so that one sequence never disturbs another.
class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : _generator(seed) {}

    // Uniform in [minValue, maxValue); minValue when the range is empty.
    int Next(int minValue, int maxValue)
    {
        if (maxValue <= minValue) {
            return minValue;
        }
        std::uniform_int_distribution<int> range(minValue, maxValue - 1);
        return range(_generator);
    }

private:
    std::mt19937 _generator;
};
