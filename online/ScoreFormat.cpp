/*
 * Turns figures into label text, either rounded to a whole number or exact.
 */
#include "online/ScoreFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string ScoreFormat::WholeNumber(double value)
{
    // Tested first, because rounding keeps a NaN and printf would print it as a word.
    if (std::isnan(value)) {
        return "-";
    }
    double rounded = std::round(value);
    // -0.4 rounds to a negative zero, which printf would show as "-0".
    if (rounded == 0) {
        rounded = 0;
    }
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string ScoreFormat::Shortest(float value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}
