/*
 * Defines the consent states and pairs each with its name; the consent file stores the name, not
 * the number.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// What the consent kit knows of the player's consent.
enum class ConsentStatus {
    Unknown = 0,
    NotRequired = 1,
    Required = 2,
    // Set after a refusal too.
    Obtained = 3
};

template <>
struct EnumNames<ConsentStatus> {
    static constexpr std::pair<ConsentStatus, std::string_view> Members[] = {
        {ConsentStatus::Unknown, "Unknown"},
        {ConsentStatus::NotRequired, "NotRequired"},
        {ConsentStatus::Required, "Required"},
        {ConsentStatus::Obtained, "Obtained"},
    };
};
