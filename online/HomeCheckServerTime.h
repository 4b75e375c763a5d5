#pragma once

#include "platform/scene/Component.h"

// Starts a server-time check each time the home screen starts, without waiting for it.
class HomeCheckServerTime : public Component {
protected:
    void Start() override;
};
