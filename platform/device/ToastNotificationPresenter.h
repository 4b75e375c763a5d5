#pragma once

#include "platform/core/Timers.h"
#include "platform/device/INotificationPresenter.h"
#include "platform/scene/Handle.h"

class NotificationToast;

// Notifications as a toast inside the program, for a desktop without a notification
// service and for headless runs. One toast at a time: a newer one takes its place.
class ToastNotificationPresenter final : public INotificationPresenter {
public:
    static constexpr double SHOW_SECONDS = 4.0;

    ~ToastNotificationPresenter() override;

    std::optional<std::uint32_t> Show(
        std::uint32_t replaces, const std::string& title, const std::string& body, const std::string& icon) override;
    void Close(std::uint32_t shownId) override;
    std::string Kind() const override { return "toast"; }

private:
    void Hide();

    Handle<NotificationToast> _toast;
    std::uint32_t _shownId = 0;
    std::uint32_t _nextId = 1;
    Timers::TimerId _hideTimer = 0;
};
