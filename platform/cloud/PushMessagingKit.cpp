/*
 * A single worker thread turns a token file and an inbox folder into handler calls. The public
 * calls change the shared state under one mutex and wake the thread, and Run does the rest in
 * passes: first the token to handlers still owed it, then the inbox file by file. Handlers are
 * copied out under the lock and called without it, so they may add or remove handlers themselves.
 * Start only marks the kit as running; the thread begins with the first handler attached after
 * that.
 */
#include "platform/cloud/PushMessagingKit.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/DamagedFile.h"
#include "platform/core/JsonLineLog.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"

namespace {

// The longest pause between passes. Nothing signals a file dropped into the inbox, so it is found
// by looking again.
constexpr auto TICK = std::chrono::milliseconds(100);

// The mutex guards these fields, except that Stop joins the thread without holding it.
struct KitState {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable scanned;
    std::thread thread;
    bool running = false;
    // Remembers a wake that comes while the thread is busy in a pass, when a notification alone
    // would be lost.
    bool woken = false;
    // Passes over the inbox begun and ended, for WaitForScan.
    std::uint64_t scansBegun = 0;
    std::uint64_t scansEnded = 0;
    // Shared by both kinds of handler and not reset by Stop, so an old id does not match a later
    // handler.
    int nextId = 1;
    std::map<int, PushMessagingKit::TokenHandler> tokenHandlers;
    std::vector<int> tokenOwed; // handlers that have not had the token yet
    std::map<int, PushMessagingKit::MessageHandler> messageHandlers;
};

// The state is never deleted: destroying a std::thread that is still joinable at exit would end
// the program through std::terminate.
KitState& S()
{
    static KitState* state = new KitState();
    return *state;
}

void Record(nlohmann::json entry) { JsonLineLog::Append(PushMessagingKit::LOG_FILE, std::move(entry)); }

// Eight 32-bit values make 64 hex digits. The zero padding keeps the length fixed: 0x1f becomes
// "0000001f".
std::string NewToken()
{
    std::random_device device;
    std::string token;
    for (int i = 0; i < 8; ++i) {
        char buffer[9];
        std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(device()));
        token += buffer;
    }
    return token;
}

// Takes the first line of the kept file. When the file is absent, unreadable or has an empty first
// line, a new token replaces it; if that cannot be written, the token still serves the running
// thread.
std::string Token(const std::filesystem::path& path)
{
    std::string token;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        try {
            // A token is one short line; a file far longer holds none.
            token = Resources::ReadFile(path, 4096);
            token = token.substr(0, token.find('\n'));
        } catch (const std::exception&) {
            token.clear();
        }
    }
    if (!token.empty()) {
        return token;
    }
    token = NewToken();
    try {
        AtomicFile::Write(path, token + "\n");
    } catch (const std::exception& e) {
        Log::Warning(std::string("The messaging token is not kept: ") + e.what());
    }
    return token;
}

bool Waiting(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    return name.starts_with(".") || name.ends_with(".tmp") || name.ends_with(".bad") ||
        name.find(".damaged-") != std::string::npos;
}

// One message at a time, oldest name first; a file that is not a message is set aside.
void ReadInbox(const std::filesystem::path& inbox)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(inbox, ec)) {
        return;
    }
    // The names are gathered before any file is moved or removed, so the folder does not change
    // under the iterator.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(inbox, ec)) {
        if (entry.is_regular_file(ec) && !Waiting(entry.path())) {
            files.push_back(entry.path());
        }
    }
    // Names compare as text, so "10.json" comes before "9.json"; senders that care about order
    // need names of equal width.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::map<int, PushMessagingKit::MessageHandler> handlers;
        {
            // Checked again for each file, so Stop or the removal of the last handler leaves the
            // remaining files in the inbox.
            std::lock_guard lock(S().mutex);
            if (!S().running || S().messageHandlers.empty()) {
                return;
            }
            // With the lock held during the calls, a handler that attached another would deadlock.
            // A handler removed after this copy can still get this one message.
            handlers = S().messageHandlers;
        }
        PushMessage message;
        try {
            message = PushMessagingKit::ReadMessage(Resources::ReadFile(file, JsonText::MAX_FILE_BYTES));
        } catch (const std::exception& e) {
            // Kept for a look, out of the way of the next start; the error is short by
            // then, never the message itself.
            std::string kept;
            try {
                kept = DamagedFile::MoveAside(file).filename().string();
            } catch (const std::exception&) {
                // A file that cannot be moved would otherwise be read and refused again on each
                // pass.
                std::filesystem::remove(file, ec);
            }
            Log::Warning("The push message " + file.filename().string() + " is not read (" + e.what() + ")" +
                (kept.empty() ? "; it was removed" : "; kept as " + kept));
            Record({{"event", "MessageRejected"}, {"file", file.filename().string()}, {"error", e.what()},
                {"keptAs", kept}});
            continue;
        }
        // Removal comes before the handlers: once the file is gone, a program that ends inside a
        // handler does not meet the message again at its next start.
        std::filesystem::remove(file, ec);
        Record({{"event", "MessageReceived"}, {"file", file.filename().string()}, {"from", message.from},
            {"hasNotification", message.notification.has_value()}});
        for (auto& [id, handler] : handlers) {
            handler(message);
        }
    }
}

void Run()
{
    auto& s = S();
    const auto tokenPath = PushMessagingKit::TokenPath();
    const auto inbox = PushMessagingKit::InboxPath();
    std::string token;
    while (true) {
        std::vector<PushMessagingKit::TokenHandler> owed;
        {
            std::unique_lock lock(s.mutex);
            // The result is ignored on purpose: a timeout starts a pass just as a wake does.
            s.wake.wait_for(lock, TICK, [&] { return !s.running || s.woken; });
            // Cleared before the pass, so a wake during it leads straight to another one.
            s.woken = false;
            if (!s.running) {
                // Frees a WaitForScan whose pass will not come any more.
                s.scanned.notify_all();
                return;
            }
            ++s.scansBegun;
            // Ids are owed rather than handlers, so one removed in the meantime is simply not
            // found.
            for (int id : s.tokenOwed) {
                if (auto it = s.tokenHandlers.find(id); it != s.tokenHandlers.end()) {
                    owed.push_back(it->second);
                }
            }
            s.tokenOwed.clear();
        }
        if (!owed.empty()) {
            // Read or made once per thread, and only when a handler is owed it.
            if (token.empty()) {
                token = Token(tokenPath);
            }
            Record({{"event", "TokenReceived"}, {"handlers", owed.size()}});
            for (auto& handler : owed) {
                handler(token);
            }
        }
        ReadInbox(inbox);
        {
            // Counted only after the handlers have returned, and under the lock, so WaitForScan
            // cannot miss the change between its check and its sleep.
            std::lock_guard lock(s.mutex);
            ++s.scansEnded;
        }
        s.scanned.notify_all();
    }
}

// The thread has nothing to do until someone listens: files wait for a message handler
// and the token is made for a token handler, so it starts with the first of them.
// Called under the kit's lock.
void StartThreadIfNeeded(KitState& s)
{
    // Stop's join makes the thread unjoinable again, which lets a later run start a new one.
    if (s.running && !s.thread.joinable()) {
        s.thread = std::thread(Run);
    }
}

} // namespace

// Missing or null texts become empty, and a "notification" or "data" that is not an object is
// ignored, but a text of another type is refused.
PushMessage PushMessagingKit::ReadMessage(std::string_view text)
{
    const auto j = JsonText::Parse(text);
    if (!j.is_object()) {
        throw std::runtime_error("a message is an object");
    }
    const auto textOf = [](const nlohmann::json& parent, const char* key, const std::string& where) {
        auto it = parent.find(key);
        if (it == parent.end() || it->is_null()) {
            return std::string();
        }
        if (!it->is_string()) {
            throw std::runtime_error(where + key + " should be a text");
        }
        return it->get<std::string>();
    };
    PushMessage m;
    m.from = textOf(j, "from", "");
    if (auto it = j.find("notification"); it != j.end() && it->is_object()) {
        m.notification =
            PushMessage::Notification{textOf(*it, "title", "notification."), textOf(*it, "body", "notification.")};
    }
    if (auto it = j.find("data"); it != j.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            // Other values keep their JSON form: 5 becomes "5" and true becomes "true".
            m.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    return m;
}

std::filesystem::path PushMessagingKit::InboxPath() { return Paths::PersistentDataPath() / "messaging" / "inbox"; }
std::filesystem::path PushMessagingKit::TokenPath() { return Paths::PersistentDataPath() / "messaging" / "token"; }

// A restart ends the former run and drops its handlers, which must then be attached again.
void PushMessagingKit::Start()
{
    Stop();
    auto& s = S();
    std::error_code ec;
    std::filesystem::create_directories(InboxPath(), ec);
    {
        std::lock_guard lock(s.mutex);
        s.running = true;
    }
    Record({{"call", "Start"}});
}

// Must not be called from a handler, since the kit's thread cannot join itself.
void PushMessagingKit::Stop()
{
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (!s.running && !s.thread.joinable()) {
            return;
        }
        s.running = false;
    }
    s.wake.notify_all();
    // Joined without the lock, because Run needs it to see that it should end.
    if (s.thread.joinable()) {
        s.thread.join();
    }
    std::lock_guard lock(s.mutex);
    s.tokenHandlers.clear();
    s.tokenOwed.clear();
    s.messageHandlers.clear();
}

// The handler may already run before its id reaches the caller.
int PushMessagingKit::AddTokenReceived(TokenHandler handler)
{
    auto& s = S();
    int id = 0;
    {
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        s.tokenHandlers.emplace(id, std::move(handler));
        s.tokenOwed.push_back(id);
        s.woken = true;
        StartThreadIfNeeded(s);
    }
    Record({{"call", "AddTokenReceived"}, {"handler", id}});
    s.wake.notify_all();
    return id;
}

// A token call already copied out by the thread can still happen after this returns; only Stop
// rules that out.
void PushMessagingKit::RemoveTokenReceived(int id)
{
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.tokenHandlers.erase(id);
    }
    Record({{"call", "RemoveTokenReceived"}, {"handler", id}});
}

int PushMessagingKit::AddMessageReceived(MessageHandler handler)
{
    auto& s = S();
    int id = 0;
    {
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        s.messageHandlers.emplace(id, std::move(handler));
        s.woken = true;
        StartThreadIfNeeded(s);
    }
    Record({{"call", "AddMessageReceived"}, {"handler", id}});
    s.wake.notify_all();
    return id;
}

void PushMessagingKit::RemoveMessageReceived(int id)
{
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.messageHandlers.erase(id);
    }
    Record({{"call", "RemoveMessageReceived"}, {"handler", id}});
}

void PushMessagingKit::WaitForScan()
{
    auto& s = S();
    std::unique_lock lock(s.mutex);
    if (!s.thread.joinable()) {
        // Nobody has listened yet: a pass would read nothing and raise nothing.
        return;
    }
    // A pass under way may have listed the inbox already, so it does not count. With 5 begun and 4
    // ended, this waits until 6 have ended. Called from a handler, it would block the very thread
    // it waits for.
    const std::uint64_t pass = s.scansBegun + 1;
    s.woken = true;
    s.wake.notify_all();
    s.scanned.wait(lock, [&] { return !s.running || s.scansEnded >= pass; });
}
