#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FilterBtnGroup;

// Whether a missed match flashes on the game screen, on an ON/OFF segmented control.
class GamePanelCorrection : public Component {
public:
    static constexpr const char* ON = "ON";
    static constexpr const char* OFF = "OFF";

    Handle<FilterBtnGroup> btnGroup;

    void Listen(FilterBtnGroup* group, const std::string& value);

protected:
    void Awake() override;
};
