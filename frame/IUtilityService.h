#pragma once

#include <string>

#include "frame/IRepository.h"

// The new-user, nickname and connectivity checks.
class IUtilityService : public virtual IRepository {
public:
    // True before the player's leaderboard document exists: the user row has no document id.
    virtual bool IsNewUser() = 0;
    virtual bool IsNicknameValid(const std::string& nickname) = 0;
    virtual bool IsConnected() = 0;
};
