#pragma once

#include <memory>
#include <string>

#include "platform/device/DbusNotificationPresenter.h"
#include "platform/device/INotificationPresenter.h"

// The desktop's notifications, reached at their first use rather than at the start:
// connecting waits for the bus to answer (and may start the service), which the start
// need not wait for. Without a bus, or nothing on it that serves notifications, it shows
// nothing, and the kit falls back to its toast.
class DeferredBusNotificationPresenter final : public INotificationPresenter {
public:
    // The bus at `address`, or the session bus when it is empty.
    explicit DeferredBusNotificationPresenter(std::string address = "") : _address(std::move(address)) {}

    std::optional<std::uint32_t> Show(
        std::uint32_t replaces, const std::string& title, const std::string& body, const std::string& icon) override;
    void Close(std::uint32_t shownId) override;
    std::string Kind() const override { return "bus"; }

private:
    // Connects once; null when that failed.
    DbusNotificationPresenter* Bus();

    std::string _address;
    bool _tried = false;
    std::unique_ptr<DbusNotificationPresenter> _bus;
};
