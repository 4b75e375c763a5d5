/*
 * Puts the question into the system's language when the component awakes, then connects both
 * buttons to a single answer path that destroys the dialog and reports the choice.
 */
#include "platform/device/NotificationPermissionDialog.h"

#include "platform/core/AppInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

const char* LanguageKey(SystemLanguage language)
{
    switch (language) {
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return "zh";
    default: return "";
    }
}

} // namespace

void NotificationPermissionDialog::Awake()
{
    auto it = texts.find(LanguageKey(AppInfo::GetSystemLanguage()));
    // An entry without exactly three texts is ignored whole, so the labels are never partly
    // translated.
    if (it == texts.end() || it->second.size() != 3) {
        return;
    }
    Text* labels[] = {title.Get(), allowLabel.Get(), denyLabel.Get()};
    for (int i = 0; i < 3; ++i) {
        if (labels[i]) {
            labels[i]->SetText(it->second[static_cast<std::size_t>(i)]);
        }
    }
}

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
    // Set before the callback runs, so a second press or a nested call does nothing.
    _answered = true;
    // Moved to a local so that the call below does not depend on this component after Destroy.
    auto onAnswer = std::move(_onAnswer);
    GameObject::Destroy(GameObject());
    if (onAnswer) {
        onAnswer(allowed);
    }
}
