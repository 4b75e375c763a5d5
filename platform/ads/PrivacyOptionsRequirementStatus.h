#pragma once

// Whether the app must offer a way back to the privacy options.
enum class PrivacyOptionsRequirementStatus {
    Unknown = 0,
    NotRequired = 1,
    Required = 2
};
