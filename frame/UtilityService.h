#pragma once

#include "frame/IUtilityService.h"
#include "frame/RepositoryImpl.h"

class UtilityService : public RepositoryImpl, public IUtilityService {
public:
    bool IsNewUser() override;
    // True when every UTF-16 unit of the (UTF-8) text is a letter: kana and ideographs
    // count; digits, spaces, marks and characters beyond the basic plane do not.
    bool IsNicknameValid(const std::string& nickname) override;
    // Reachability only; writes the verdict to the log.
    bool IsConnected() override;
};
