/*
 * Converts between text ids and their names by scanning the EnumNames member table from the front
 * in both directions, the first match deciding.
 */
#include "localisation/LocalizeNames.h"

namespace {

// Only a to z are changed, independent of the locale; any other byte has to match exactly.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string_view LocalizeNames::Name(EnumLocalizeName id)
{
    for (const auto& [value, name] : EnumNames<EnumLocalizeName>::Members) {
        if (value == id) {
            return name;
        }
    }
    return {};
}

std::optional<EnumLocalizeName> LocalizeNames::Find(std::string_view name)
{
    // The name is compared whole and untrimmed, so callers strip white space first, as
    // LocalizeManager does.
    for (const auto& [value, memberName] : EnumNames<EnumLocalizeName>::Members) {
        if (EqualsIgnoringCase(memberName, name)) {
            return value;
        }
    }
    return std::nullopt;
}
