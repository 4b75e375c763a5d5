#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;

// The desktop's question whether the program may post notifications, drawn by the
// program on a canvas of its own above everything the game shows. It answers once.
class NotificationPermissionDialog : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/NotificationPermissionDialog";

    Handle<Button> allowButton;
    Handle<Button> denyButton;

    void SetOnAnswer(std::function<void(bool allowed)> onAnswer) { _onAnswer = std::move(onAnswer); }
    // The back key's answer is a refusal.
    void Answer(bool allowed);
    bool Answered() const { return _answered; }

protected:
    void Start() override;

private:
    std::function<void(bool)> _onAnswer;
    bool _answered = false;
};
