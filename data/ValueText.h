#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/EnumNames.h"

// Numbers and flags as the stored texts hold them. Always a decimal point and no
// dependence on the process locale, so a value reads back as it was written on
// every device.
class ValueText {
public:
    // Shortest text that reads back to the same value: 2 gives "2", 2.5 gives "2.5".
    static std::string FromFloat(float value);
    static std::string FromDouble(double value);
    // One decimal, rounded, as a label shows a time in seconds: 2 gives "2.0".
    static std::string OneDecimal(float value);

    // False when the text has the wrong format. Out-of-range numbers throw
    // std::out_of_range, as they are no format error.
    // Booleans: "True" or "False" in any letter case, white space around allowed.
    static bool TryParseBool(std::string_view text, bool& value);
    // Integers: optional sign and digits, white space around allowed.
    static bool TryParseInt32(std::string_view text, std::int32_t& value);
    static bool TryParseInt64(std::string_view text, std::int64_t& value);
    // Numbers: optional sign, digits with "," group separators before the point,
    // an optional fraction and exponent, white space around allowed.
    static bool TryParseFloat(std::string_view text, float& value);
    static bool TryParseDouble(std::string_view text, double& value);

    // A typed read of a stored value: empty text or a format error gives the zero
    // value of T.
    template <class T>
    static T ChangeType(std::string_view text);

    // The member of T with exactly this name; throws std::invalid_argument otherwise.
    template <NamedEnum T>
    static T CastEnum(std::string_view text)
    {
        if (auto value = EnumFromName<T>(text)) {
            return *value;
        }
        throw std::invalid_argument("\"" + std::string(text) + "\" is no member name");
    }

    // A value's stored text: booleans "True"/"False", enumerations by member name,
    // numbers in decimal.
    template <class T>
    static std::string FromObject(T value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_enum_v<T>) {
            return EnumToName(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return FromFloat(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return FromDouble(static_cast<double>(value));
        } else {
            static_assert(std::is_integral_v<T>, "no stored text for this type");
            return std::to_string(value);
        }
    }
};

template <class T>
T ValueText::ChangeType(std::string_view text)
{
    T value{};
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        ok = TryParseBool(text, value);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        ok = TryParseInt32(text, value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        ok = TryParseInt64(text, value);
    } else if constexpr (std::is_same_v<T, float>) {
        ok = TryParseFloat(text, value);
    } else if constexpr (std::is_same_v<T, double>) {
        ok = TryParseDouble(text, value);
    } else {
        static_assert(sizeof(T) == 0, "no typed read for this type");
    }
    return ok ? value : T{};
}
