#include "localisation/LocalizeNames.h"

#include <array>
#include <utility>

namespace {

using Entry = std::pair<std::string_view, EnumLocalizeName>;

#define BRIMVALE_LOCALIZE_ENTRY(name, id) Entry{#name, EnumLocalizeName::name},
constexpr std::array ENTRIES{BRIMVALE_LOCALIZE_NAMES(BRIMVALE_LOCALIZE_ENTRY)};
#undef BRIMVALE_LOCALIZE_ENTRY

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
    for (const auto& [name, value] : ENTRIES) {
        if (value == id) {
            return name;
        }
    }
    return {};
}

std::optional<EnumLocalizeName> LocalizeNames::Find(std::string_view name)
{
    for (const auto& [memberName, value] : ENTRIES) {
        if (EqualsIgnoringCase(memberName, name)) {
            return value;
        }
    }
    return std::nullopt;
}
