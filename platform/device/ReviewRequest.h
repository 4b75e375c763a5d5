#pragma once

#include <string>

#include "platform/device/ReviewInfo.h"

// The answer to a request for a review flow: the info to launch it with, or an error.
struct ReviewRequest {
    std::string error;
    ReviewInfo info;

    bool IsSuccessful() const { return error.empty() && info.IsValid(); }
};
