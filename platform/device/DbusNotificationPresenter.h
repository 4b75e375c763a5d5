#pragma once

#include <memory>
#include <string>

#include "platform/device/INotificationPresenter.h"

struct DBusConnection;

// The desktop's own notifications, through the freedesktop notifications service on
// the session bus. Calls wait a bounded moment for the answer.
class DbusNotificationPresenter final : public INotificationPresenter {
public:
    static constexpr const char* SERVICE = "org.freedesktop.Notifications";
    static constexpr const char* OBJECT = "/org/freedesktop/Notifications";

    // Connects to the bus at `address`, or to the session bus when it is empty; null
    // when there is no bus or nothing on it serves notifications. Never starts a bus.
    static std::unique_ptr<DbusNotificationPresenter> Connect(const std::string& address = "");
    ~DbusNotificationPresenter() override;

    std::optional<std::uint32_t> Show(
        std::uint32_t replaces, const std::string& title, const std::string& body, const std::string& icon) override;
    void Close(std::uint32_t shownId) override;
    std::string Kind() const override { return "bus"; }

    static std::string SessionBusAddress();

private:
    explicit DbusNotificationPresenter(DBusConnection* connection) : _connection(connection) {}

    DBusConnection* _connection;
};
