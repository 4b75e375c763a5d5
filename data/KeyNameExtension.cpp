/*
 * Turns enum member names into stored keys in one pass over the characters.
 */
#include "data/KeyNameExtension.h"

std::string KeyNameExtension::ToKeyName(KeyName keyName) { return ToKeyName(EnumToName(keyName)); }

std::string KeyNameExtension::ToKeyName(std::string_view memberName)
{
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::string key;
    key.reserve(memberName.size() + 4);
    for (std::size_t i = 0; i < memberName.size(); ++i) {
        char c = memberName[i];
        // Only a capital right after a lower-case letter starts a new word, so "UserID" would give
        // user_id.
        if (i > 0 && upper(c) && lower(memberName[i - 1])) {
            key += '_';
        }
        key += upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}
