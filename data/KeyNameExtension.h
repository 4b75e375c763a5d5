#pragma once

#include <string>
#include <string_view>

#include "data/KeyName.h"

class KeyNameExtension {
public:
    // The stored key: "_" between a lower-case letter and the capital after it,
    // then all in lower case (KeyIsSendLeaderboard gives key_is_send_leaderboard).
    static std::string ToKeyName(KeyName keyName);
    static std::string ToKeyName(std::string_view memberName);
};
