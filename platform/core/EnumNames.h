#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The texts an enumeration is written as: its member names where it is stored or
// configured by name, else the words its messages use. This table is the one way the
// program maps an enumeration to text and back; specialise it beside the enumeration:
//   template <> struct EnumNames<KeyName> { static constexpr std::pair<KeyName, std::string_view> Members[] = {...}; };
template <class T>
struct EnumNames;

template <class T>
concept NamedEnum = requires
{
    EnumNames<T>::Members;
};

// The member with exactly this name (letter case included), or nullopt.
template <NamedEnum T>
std::optional<T> EnumFromName(std::string_view name)
{
    for (const auto& [value, memberName] : EnumNames<T>::Members) {
        if (memberName == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The member's name; a value without a member is written as its digits.
template <NamedEnum T>
std::string EnumToName(T value)
{
    for (const auto& [member, memberName] : EnumNames<T>::Members) {
        if (member == value) {
            return std::string(memberName);
        }
    }
    return std::to_string(static_cast<long long>(value));
}
