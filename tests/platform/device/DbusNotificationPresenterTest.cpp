/*
 * Checks desktop notifications over D-Bus from end to end, on a bus daemon started for the test. A
 * fake server takes the notification service's name on that bus, answers calls on its own thread
 * and records them as text; the presenter under test connects as a client, and the record is then
 * compared with what it should have asked. The server has to own the name before a presenter looks
 * for it. The bus is declared first in each test, so it is destroyed last, after those connected
 * to it. Without a dbus-daemon the tests are skipped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <dbus/dbus.h>

#include "platform/device/DbusNotificationPresenter.h"
#include "platform/device/DeferredBusNotificationPresenter.h"
#include "tests/support/LogCapture.h"

// POSIX leaves the declaration of this variable to the program; the daemon is spawned with it as
// its environment.
extern char** environ;

namespace {

// A bus of the test's own, so nothing reaches the desktop of whoever runs the tests.
class PrivateBus {
public:
    // On any failure the address stays empty, which the tests take as the sign to skip.
    PrivateBus()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        // The daemon writes its address to this descriptor, which it inherits under the same
        // number because pipe() does not mark it close-on-exec.
        const std::string fd = "--print-address=" + std::to_string(fds[1]);
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", fd.c_str(), nullptr};
        if (posix_spawnp(&_pid, "dbus-daemon", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            // A failed spawn leaves the pid unspecified; zero keeps the destructor from signalling
            // some other process.
            _pid = 0;
        }
        // The parent's copy of the write end has to go before the read: if the daemon ended
        // without printing, the read would otherwise wait for ever for an end of file.
        close(fds[1]);
        if (_pid) {
            char buffer[512] = {};
            ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
            _address = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
            // The address is printed as a line, and its line ending is not part of it.
            while (!_address.empty() && (_address.back() == '\n' || _address.back() == '\r')) {
                _address.pop_back();
            }
        }
        close(fds[0]);
    }
    ~PrivateBus()
    {
        if (_pid) {
            kill(_pid, SIGTERM);
            // Reaps the child, so that no zombie stays behind for the rest of the test run.
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& Address() const { return _address; }

private:
    pid_t _pid = 0;
    std::string _address;
};

// Serves the notifications interface on the bus and records what it was asked.
class FakeNotificationServer {
public:
    explicit FakeNotificationServer(const std::string& address)
    {
        DBusError error;
        dbus_error_init(&error);
        // A private connection, because a shared one could be handed to other users of the same
        // address in this process and may not be closed by one of them.
        _connection = dbus_connection_open_private(address.c_str(), &error);
        if (!_connection || !dbus_bus_register(_connection, &error)) {
            dbus_error_free(&error);
            return;
        }
        // Keeps libdbus from ending the whole test process if the bus goes away.
        dbus_connection_set_exit_on_disconnect(_connection, FALSE);
        // Without queueing, the request either makes this connection the owner at once or fails.
        // The thread starts only after that, so Serving() stands for the whole setup, and a
        // presenter made afterwards finds the service.
        if (dbus_bus_request_name(_connection, DbusNotificationPresenter::SERVICE, DBUS_NAME_FLAG_DO_NOT_QUEUE,
                &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            dbus_error_free(&error);
            return;
        }
        _thread = std::thread([this] { Serve(); });
    }
    ~FakeNotificationServer()
    {
        _stop = true;
        if (_thread.joinable()) {
            // The thread uses the connection until it ends, so it is joined before the connection
            // is closed.
            _thread.join();
        }
        if (_connection) {
            dbus_connection_close(_connection);
            dbus_connection_unref(_connection);
        }
    }
    bool Serving() const { return _thread.joinable(); }

    // Guards the calls, which the serving thread appends to and the tests read while it is still
    // running.
    std::mutex mutex;
    std::vector<std::string> calls;

private:
    void Serve()
    {
        while (!_stop) {
            // Waits at most 20 ms for traffic, so a stop request is noticed soon. One read can
            // bring in several messages, hence the inner loop that empties the queue.
            dbus_connection_read_write(_connection, 20);
            while (DBusMessage* message = dbus_connection_pop_message(_connection)) {
                Answer(message);
                dbus_message_unref(message);
            }
        }
    }
    void Answer(DBusMessage* message)
    {
        // The bus also sends signals to its clients, and those take no reply.
        if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
            return;
        }
        DBusMessage* reply = dbus_message_new_method_return(message);
        const std::string member = dbus_message_get_member(message);
        if (member == "GetServerInformation") {
            const char* values[] = {"fake", "tests", "1", "1.2"};
            dbus_message_append_args(reply, DBUS_TYPE_STRING, &values[0], DBUS_TYPE_STRING, &values[1],
                DBUS_TYPE_STRING, &values[2], DBUS_TYPE_STRING, &values[3], DBUS_TYPE_INVALID);
            std::lock_guard lock(mutex);
            calls.push_back("GetServerInformation");
        } else if (member == "Notify") {
            // Steps through the first five arguments in the order of the signature: s, u, s, s, s.
            // The actions, hints and timeout after them are checked by the signature alone.
            DBusMessageIter args;
            dbus_message_iter_init(message, &args);
            const char* app = nullptr;
            dbus_uint32_t replaces = 0;
            const char* icon = nullptr;
            const char* summary = nullptr;
            const char* body = nullptr;
            dbus_message_iter_get_basic(&args, &app);
            dbus_message_iter_next(&args);
            dbus_message_iter_get_basic(&args, &replaces);
            dbus_message_iter_next(&args);
            dbus_message_iter_get_basic(&args, &icon);
            dbus_message_iter_next(&args);
            dbus_message_iter_get_basic(&args, &summary);
            dbus_message_iter_next(&args);
            dbus_message_iter_get_basic(&args, &body);
            const bool shapeOk = std::string(dbus_message_get_signature(message)) == "susssasa{sv}i";
            // Replacing keeps the id: a first call with 0 is answered with 1, and a later call
            // that replaces 1 is answered with 1 again.
            dbus_uint32_t id = replaces ? replaces : ++_next;
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            // The call is recorded before the reply is sent, so a caller that has its answer can
            // count on finding the entry.
            std::lock_guard lock(mutex);
            calls.push_back("Notify " + std::string(app) + " " + std::to_string(replaces) + " " + icon + " " + summary +
                " / " + body + (shapeOk ? "" : " (bad signature)"));
        } else if (member == "CloseNotification") {
            dbus_uint32_t id = 0;
            dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            std::lock_guard lock(mutex);
            calls.push_back("Close " + std::to_string(id));
        }
        dbus_connection_send(_connection, reply, nullptr);
        dbus_connection_flush(_connection);
        dbus_message_unref(reply);
    }

    DBusConnection* _connection = nullptr;
    std::thread _thread;
    std::atomic<bool> _stop = false;
    // Touched only by the serving thread, so it needs no lock.
    dbus_uint32_t _next = 0;
};

} // namespace

TEST(DbusNotificationPresenter, ShowsReplacesAndClosesThroughTheNotificationsInterface)
{
    PrivateBus bus;
    if (bus.Address().empty()) {
        GTEST_SKIP() << "no dbus-daemon to start a private bus with";
    }
    FakeNotificationServer server(bus.Address());
    ASSERT_TRUE(server.Serving());
    auto presenter = DbusNotificationPresenter::Connect(bus.Address());
    ASSERT_TRUE(presenter);

    EXPECT_EQ(presenter->Show(0, "Time for today's session", "Ready?", "icon_1"), 1u);
    EXPECT_EQ(presenter->Show(1, "今日のセッションの時間です", "さあ", "icon_1"), 1u);
    presenter->Close(1);
    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.calls,
        (std::vector<std::string>{
            "GetServerInformation",
            "Notify Brimvale 0 icon_1 Time for today's session / Ready?",
            "Notify Brimvale 1 icon_1 今日のセッションの時間です / さあ",
            "Close 1",
        }));
}

// Reaching the bus waits for its answers, so the start leaves it to the first notification.
TEST(DbusNotificationPresenter, DeferredAsksTheBusNothingBeforeItsFirstUseAndShowsNothingWithoutAService)
{
    LogCapture quiet;
    PrivateBus bus;
    if (bus.Address().empty()) {
        GTEST_SKIP() << "no dbus-daemon to start a private bus with";
    }
    {
        // At this point the bus runs but nobody owns the service's name, so showing must give no
        // id and closing must do no harm.
        DeferredBusNotificationPresenter empty(bus.Address());
        EXPECT_EQ(empty.Show(0, "Time", "Ready?", "icon_1"), std::nullopt) << "nothing serves notifications yet";
        empty.Close(3);
    }
    FakeNotificationServer server(bus.Address());
    ASSERT_TRUE(server.Serving());
    DeferredBusNotificationPresenter presenter(bus.Address());
    EXPECT_EQ(presenter.Kind(), "bus");
    {
        // The lock must be released before Show below: the server takes it before it replies, so
        // holding it on would leave Show waiting for an answer.
        std::lock_guard lock(server.mutex);
        EXPECT_TRUE(server.calls.empty());
    }
    EXPECT_EQ(presenter.Show(0, "Time", "Ready?", "icon_1"), 1u);
    presenter.Close(1);
    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.calls,
        (std::vector<std::string>{"GetServerInformation", "Notify Brimvale 0 icon_1 Time / Ready?", "Close 1"}));
}

TEST(DbusNotificationPresenter, NoBusOrNoServiceMeansNoPresenter)
{
    LogCapture quiet;
    PrivateBus bus;
    if (bus.Address().empty()) {
        GTEST_SKIP() << "no dbus-daemon to start a private bus with";
    }
    // Two different failures: here the bus can be reached but the name has no owner, while the
    // next address leads to no bus at all.
    EXPECT_FALSE(DbusNotificationPresenter::Connect(bus.Address())) << "nothing serves notifications there";
    EXPECT_FALSE(DbusNotificationPresenter::Connect("unix:path=/nonexistent/bus"));

    ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    EXPECT_EQ(DbusNotificationPresenter::SessionBusAddress(), "");
    EXPECT_FALSE(DbusNotificationPresenter::Connect());
}
