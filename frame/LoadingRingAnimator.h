#pragma once

#include <string_view>

#include "platform/scene/Component.h"

class FieldReader;

// Turns a loading indicator's ring while it is active, on the engine clock, so a
// wait never reads as a frozen screen. Each enabling, and each "start_loading"
// trigger, starts the turn again from the top.
class LoadingRingAnimator : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr std::string_view START_LOADING = "start_loading";

    // Negative turns clockwise on the screen.
    float degreesPerSecond = -360;

    // The identifier that SetTrigger takes for a trigger's name.
    static int StringToHash(std::string_view name);
    // Triggers it does not know are ignored.
    void SetTrigger(int id);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Restart();

    float _angle = 0;
};
