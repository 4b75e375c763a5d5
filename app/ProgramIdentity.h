#pragma once

#include "platform/core/AppIdentity.h"

// Who the program is, as the platform layer is told: its name, version, data folder,
// environment prefix and where its assets are.
class ProgramIdentity {
public:
    static AppIdentity Get();
    // main() and every test program call this before anything reads the platform.
    static void HandIn();
};
