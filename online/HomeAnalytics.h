#pragma once

#include "platform/scene/Component.h"

// Reports the day's session thresholds, then the all-time milestone, each time the
// home screen starts.
class HomeAnalytics : public Component {
protected:
    void Start() override;
};
