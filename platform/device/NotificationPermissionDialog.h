#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class Text;

// The desktop's question whether the program may post notifications, drawn by the
// program on a canvas of its own above everything the game shows, in the desktop's
// language rather than the game's. It answers once.
class NotificationPermissionDialog : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/NotificationPermissionDialog";

    Handle<Button> allowButton;
    Handle<Button> denyButton;
    Handle<Text> title;
    Handle<Text> allowLabel;
    Handle<Text> denyLabel;
    // The title, allow and deny texts by locale language ("ja", "zh"); the labels' own
    // texts serve every other language.
    std::map<std::string, std::vector<std::string>> texts;

    void SetOnAnswer(std::function<void(bool allowed)> onAnswer) { _onAnswer = std::move(onAnswer); }
    // The back key's answer is a refusal.
    void Answer(bool allowed);
    bool Answered() const { return _answered; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::function<void(bool)> _onAnswer;
    bool _answered = false;
};
