/*
 * Reads a stored database value as an integer, a real or text, converting from whichever of the
 * three kinds it holds and falling back to zero or empty text.
 */
#include "data/SQLiteValue.h"

#include "data/ValueText.h"

std::int64_t SQLiteValue::AsInt64() const
{
    if (auto* i = std::get_if<std::int64_t>(&_value)) {
        return *i;
    }
    if (auto* d = std::get_if<double>(&_value)) {
        // The cast cuts toward zero: 2.7 reads as 2, -2.7 as -2.
        return static_cast<std::int64_t>(*d);
    }
    if (auto* s = std::get_if<std::string>(&_value)) {
        std::int64_t parsed = 0;
        try {
            if (ValueText::TryParseInt64(*s, parsed)) {
                return parsed;
            }
        } catch (const std::out_of_range&) {}
        // Reached when the integer parse refuses the text or throws out of range, so text holding
        // a real still yields its whole part.
        double real = 0;
        try {
            if (ValueText::TryParseDouble(*s, real)) {
                return static_cast<std::int64_t>(real);
            }
        } catch (const std::out_of_range&) {}
    }
    return 0;
}

double SQLiteValue::AsDouble() const
{
    if (auto* i = std::get_if<std::int64_t>(&_value)) {
        return static_cast<double>(*i);
    }
    if (auto* d = std::get_if<double>(&_value)) {
        return *d;
    }
    if (auto* s = std::get_if<std::string>(&_value)) {
        double real = 0;
        try {
            if (ValueText::TryParseDouble(*s, real)) {
                return real;
            }
        } catch (const std::out_of_range&) {}
    }
    // Text that does not parse ends here too, so callers cannot tell it from a stored zero.
    return 0;
}

std::string SQLiteValue::AsText() const
{
    if (auto* i = std::get_if<std::int64_t>(&_value)) {
        return std::to_string(*i);
    }
    if (auto* d = std::get_if<double>(&_value)) {
        return ValueText::FromDouble(*d);
    }
    if (auto* s = std::get_if<std::string>(&_value)) {
        return *s;
    }
    return {};
}
