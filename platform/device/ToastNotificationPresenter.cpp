/*
 * Shows notifications on one toast object, built on the first Show and reused until Hide destroys
 * it. A timer, restarted by each successful Show, hides the toast, and _shownId ties Close to the
 * notification now on screen.
 */
#include "platform/device/ToastNotificationPresenter.h"

#include "platform/device/NotificationToast.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"

ToastNotificationPresenter::~ToastNotificationPresenter()
{
    // The timer's callback holds this, so it must not outlive the presenter.
    if (_hideTimer) {
        Timers::Cancel(_hideTimer);
    }
}

std::optional<std::uint32_t> ToastNotificationPresenter::Show(
    std::uint32_t replaces, const std::string& title, const std::string& body, const std::string&)
{
    if (!_toast) {
        GameObject* root = Templates::Instantiate(NotificationToast::TEMPLATE);
        GameObject::DontDestroyOnLoad(root);
        _toast = root->GetComponent<NotificationToast>();
        if (!_toast) {
            GameObject::Destroy(root);
            return std::nullopt;
        }
    }
    _toast->Fill(title, body);
    // An update of the toast on screen keeps its id, as the desktop's service does.
    _shownId = replaces != 0 && replaces == _shownId ? replaces : _nextId++;
    // Otherwise the earlier timer would hide the new text before its own four seconds end.
    if (_hideTimer) {
        Timers::Cancel(_hideTimer);
    }
    _hideTimer = Timers::After(SHOW_SECONDS, [this] {
        _hideTimer = 0;
        Hide();
    });
    return _shownId;
}

void ToastNotificationPresenter::Close(std::uint32_t shownId)
{
    if (shownId != 0 && shownId == _shownId) {
        Hide();
    }
}

void ToastNotificationPresenter::Hide()
{
    if (auto* toast = _toast.Get()) {
        GameObject::Destroy(toast->GameObject());
    }
    _toast.Reset();
    _shownId = 0;
}
