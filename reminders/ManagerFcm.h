#pragma once

#include "platform/scene/Component.h"

// Attaches push messaging half a second after the scene starts, when the
// notification permission is granted.
class ManagerFcm : public Component {
public:
    static constexpr double START_DELAY_SECONDS = 0.5;

protected:
    void Start() override;
};
