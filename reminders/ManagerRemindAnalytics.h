#pragma once

#include "platform/scene/Component.h"

// Sends "remind_click" when a notification's tap started the program, then leaves.
class ManagerRemindAnalytics : public Component {
protected:
    void Start() override;
};
