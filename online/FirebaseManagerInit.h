#pragma once

#include "platform/scene/Component.h"

// Asks the cloud kit, once at start, to check and repair what it depends on. Only a
// bad answer is written to the log; nothing waits for it.
class FirebaseManagerInit : public Component {
protected:
    void Start() override;
};
