#include "platform/core/Random.h"

#include <random>

namespace {

// 2^24 steps: every value k / 2^24 is exact in single precision, and 1 is one of them.
constexpr std::uint32_t STEPS = 1u << 24;

std::mt19937& Generator()
{
    static std::mt19937 generator(Random::Entropy());
    return generator;
}

} // namespace

float Random::Value()
{
    std::uniform_int_distribution<std::uint32_t> steps(0, STEPS);
    return static_cast<float>(steps(Generator())) / static_cast<float>(STEPS);
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t Random::Entropy()
{
    static std::random_device device;
    return device();
}
