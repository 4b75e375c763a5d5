#pragma once

#include <string>

#include "frame/IRepository.h"

// The new-user, nickname and connectivity checks.
class IUtilityService : public virtual IRepository {
public:
    virtual bool IsNicknameValid(const std::string& nickname) = 0;
    virtual bool IsConnected() = 0;
};
