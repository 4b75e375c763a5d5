/*
 * Lists the keys of the key-value table and pairs each with its name as text. KeyNameExtension
 * turns that text into the stored key, so the spelling of a name, not its number, decides which
 * row is found.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The keys of the key-value table; each is stored under the text that
// KeyNameExtension::ToKeyName makes of its member name.
enum class KeyName {
    None = 0,
    FirstPlay = 1,
    ResultCount = 2,
    ServerTime = 3,
    RefreshDaily = 4,
    RefreshWeekly = 5,
    KeyIsSendLeaderboard = 6,
    RemindNotificationStatus = 7,
    RemindNotificationHomeFirst = 8,
    RemindNotificationHomeSubsequent = 9,
    // A digit is no capital, so no "_" precedes it: the key is complete1.
    Complete1 = 10,
};

// Changing a text here changes the stored key, and values saved under the old one are no longer
// found.
template <>
struct EnumNames<KeyName> {
    static constexpr std::pair<KeyName, std::string_view> Members[] = {
        {KeyName::None, "None"},
        {KeyName::FirstPlay, "FirstPlay"},
        {KeyName::ResultCount, "ResultCount"},
        {KeyName::ServerTime, "ServerTime"},
        {KeyName::RefreshDaily, "RefreshDaily"},
        {KeyName::RefreshWeekly, "RefreshWeekly"},
        {KeyName::KeyIsSendLeaderboard, "KeyIsSendLeaderboard"},
        {KeyName::RemindNotificationStatus, "RemindNotificationStatus"},
        {KeyName::RemindNotificationHomeFirst, "RemindNotificationHomeFirst"},
        {KeyName::RemindNotificationHomeSubsequent, "RemindNotificationHomeSubsequent"},
        {KeyName::Complete1, "Complete1"},
    };
};
