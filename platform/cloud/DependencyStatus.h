/*
 * Lists the possible outcomes of the dependency check and pairs each with its text.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// What the cloud kit's dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// As it is logged and configured (cloud.dependencyStatus).
template <>
struct EnumNames<DependencyStatus> {
    // CloudAppKit looks up the configured text through this table, so a status added to the enum
    // needs a row here before it can be configured.
    static constexpr std::pair<DependencyStatus, std::string_view> Members[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
};
