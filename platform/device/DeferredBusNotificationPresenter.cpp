/*
 * Puts off connecting until the first Show or Close, both of which reach the presenter through
 * Bus.
 */
#include "platform/device/DeferredBusNotificationPresenter.h"

DbusNotificationPresenter* DeferredBusNotificationPresenter::Bus()
{
    // A failed attempt leaves `_bus` null with `_tried` set, so later calls do not wait again.
    if (!_tried) {
        _tried = true;
        _bus = DbusNotificationPresenter::Connect(_address);
    }
    return _bus.get();
}

std::optional<std::uint32_t> DeferredBusNotificationPresenter::Show(
    std::uint32_t replaces, const std::string& title, const std::string& body, const std::string& icon)
{
    auto* bus = Bus();
    return bus ? bus->Show(replaces, title, body, icon) : std::nullopt;
}

void DeferredBusNotificationPresenter::Close(std::uint32_t shownId)
{
    if (auto* bus = Bus()) {
        bus->Close(shownId);
    }
}
