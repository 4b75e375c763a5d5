#pragma once

#include <string>

// What the consent kit knows of the player's consent.
enum class ConsentStatus {
    Unknown = 0,
    NotRequired = 1,
    Required = 2,
    Obtained = 3
};

std::string ConsentStatusName(ConsentStatus status);
