#pragma once

#include <vector>

#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;

// The desktop's answer keys: A for position, L for sound. A key is a tap at the
// button's centre, pressed in one frame and released in the next, and only while the
// button takes answers: enabled, and nothing over it. Anywhere else a key does nothing.
class AnswerKeyInput : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Button> positionBtn;
    Handle<Button> soundBtn;

protected:
    void Update() override;
    // A press never stays down after its screen has gone.
    void OnDisable() override { ReleaseAll(); }

private:
    struct Release {
        int pointerId;
        Vector2 at;
    };
    static bool TakesAnswers(const Button& button);
    void Press(Button* button, int pointerId);
    void ReleaseAll();

    std::vector<Release> _releases;
};
