/*
 * Shows and closes desktop notifications by D-Bus method calls on a connection the presenter owns.
 * Connect picks an address, opens and registers the connection, wraps it in a presenter and makes
 * one trial call, giving null when a step fails. Show and Close each build a message and hand it
 * to Call, which sends it, blocks for the reply and logs a refusal. The id that Show returns is
 * the one to pass to Close, or to a later Show as `replaces`.
 */
#include "platform/device/DbusNotificationPresenter.h"

#include <cstdlib>
#include <filesystem>

#include <dbus/dbus.h>

#include "platform/core/Log.h"

namespace {

constexpr const char* INTERFACE = "org.freedesktop.Notifications";
// The longest wait for one reply, in milliseconds; the calling thread stands still meanwhile.
constexpr int TIMEOUT_MS = 1000;

// Sends and waits; the reply, or null with the reason logged.
DBusMessage* Call(DBusConnection* connection, DBusMessage* message, const char* what)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, message, TIMEOUT_MS, &error);
    // Drops the caller's reference whether or not a reply came, so a message must not be used or
    // released after Call. A reply that is not null belongs to the caller, who has to unref it.
    dbus_message_unref(message);
    if (!reply) {
        Log::Warning(std::string("The desktop's notifications refused ") + what + ": " +
            (dbus_error_is_set(&error) ? error.message : "no answer"));
        dbus_error_free(&error);
    }
    return reply;
}

} // namespace

std::string DbusNotificationPresenter::SessionBusAddress()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return address;
    }
    // Where a per-user bus listens when the variable was not passed on.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        auto socket = std::filesystem::path(runtime) / "bus";
        // With the error code, a missing path reads as "no socket" instead of throwing.
        if (std::filesystem::is_socket(socket, ec)) {
            return "unix:path=" + socket.string();
        }
    }
    return "";
}

std::unique_ptr<DbusNotificationPresenter> DbusNotificationPresenter::Connect(const std::string& address)
{
    // An explicit address only: the library would otherwise try to launch a bus.
    const std::string target = address.empty() ? SessionBusAddress() : address;
    if (target.empty()) {
        return nullptr;
    }
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other libdbus users in the process, so closing it
    // here cannot cut theirs off.
    DBusConnection* connection = dbus_connection_open_private(target.c_str(), &error);
    // Registering must come before other calls, as the bus only then gives the connection its
    // name. It is skipped when opening failed.
    if (!connection || !dbus_bus_register(connection, &error)) {
        Log::Write(
            std::string("No session bus for notifications: ") + (dbus_error_is_set(&error) ? error.message : target));
        dbus_error_free(&error);
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
        return nullptr;
    }
    // With this flag on, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // From here the presenter owns the connection, so the early return below closes it through the
    // destructor. The private constructor rules out make_unique.
    std::unique_ptr<DbusNotificationPresenter> presenter(new DbusNotificationPresenter(connection));
    // Asking for the server's information also starts a service that is only activatable.
    DBusMessage* probe = dbus_message_new_method_call(SERVICE, OBJECT, INTERFACE, "GetServerInformation");
    DBusMessage* reply = probe ? Call(connection, probe, "a first call") : nullptr;
    if (!reply) {
        return nullptr;
    }
    // Only the fact of an answer matters; its contents are not read.
    dbus_message_unref(reply);
    return presenter;
}

DbusNotificationPresenter::~DbusNotificationPresenter()
{
    // libdbus requires a private connection to be closed before its last reference goes.
    dbus_connection_close(_connection);
    dbus_connection_unref(_connection);
}

std::optional<std::uint32_t> DbusNotificationPresenter::Show(
    std::uint32_t replaces, const std::string& title, const std::string& body, const std::string& icon)
{
    DBusMessage* message = dbus_message_new_method_call(SERVICE, OBJECT, INTERFACE, "Notify");
    if (!message) {
        return std::nullopt;
    }
    // The append calls take the address of a value, so each argument needs a variable of its own
    // with the exact bus type.
    const char* appName = "Brimvale";
    const char* appIcon = icon.c_str();
    const char* summary = title.c_str();
    const char* text = body.c_str();
    dbus_uint32_t replacesId = replaces;
    dbus_int32_t expire = -1; // the server's default
    DBusMessageIter args;
    DBusMessageIter array;
    dbus_message_iter_init_append(message, &args);
    // The order is fixed by Notify's signature, susssasa{sv}i. Each && stops at the first failed
    // append, so nothing is added to a message already broken.
    bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replacesId) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appIcon) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    // The actions and, below, the hints are left empty, but the signature still needs both arrays.
    built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &array) &&
        dbus_message_iter_close_container(&args, &array);
    built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &array) &&
        dbus_message_iter_close_container(&args, &array);
    built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    // Texts that are not UTF-8 fail here rather than on the bus.
    if (!built) {
        // Call has not had the message yet, so it is released here.
        dbus_message_unref(message);
        Log::Warning("A notification could not be put into a bus message");
        return std::nullopt;
    }
    DBusMessage* reply = Call(_connection, message, "a notification");
    if (!reply) {
        return std::nullopt;
    }
    dbus_uint32_t id = 0;
    DBusError error;
    dbus_error_init(&error);
    // The number is copied into `id`, so the reply can be released before the result is checked.
    bool ok = dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_message_unref(reply);
    if (!ok) {
        Log::Warning(std::string("The desktop's notifications answered oddly: ") + error.message);
        dbus_error_free(&error);
        return std::nullopt;
    }
    return id;
}

void DbusNotificationPresenter::Close(std::uint32_t shownId)
{
    DBusMessage* message = dbus_message_new_method_call(SERVICE, OBJECT, INTERFACE, "CloseNotification");
    if (!message) {
        return;
    }
    dbus_uint32_t id = shownId;
    if (!dbus_message_append_args(message, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        dbus_message_unref(message);
        return;
    }
    // The reply carries nothing to read but must still be released; Call has already logged a
    // failure.
    if (DBusMessage* reply = Call(_connection, message, "closing a notification")) {
        dbus_message_unref(reply);
    }
}
