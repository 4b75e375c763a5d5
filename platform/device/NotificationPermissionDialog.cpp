#include "platform/device/NotificationPermissionDialog.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

void NotificationPermissionDialog::Start()
{
    if (allowButton) {
        allowButton->OnClick().AddListener([this] { Answer(true); });
    }
    if (denyButton) {
        denyButton->OnClick().AddListener([this] { Answer(false); });
    }
}

void NotificationPermissionDialog::Answer(bool allowed)
{
    if (_answered) {
        return;
    }
    _answered = true;
    auto onAnswer = std::move(_onAnswer);
    GameObject::Destroy(GameObject());
    if (onAnswer) {
        onAnswer(allowed);
    }
}
