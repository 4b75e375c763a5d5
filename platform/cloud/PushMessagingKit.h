#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/cloud/PushMessage.h"

// The cloud kit's push messaging. The registration token is made once and kept in
// the data folder ("messaging/token"). A message arrives as a JSON file dropped into
// "messaging/inbox" ({"from": ..., "notification": {"title": ..., "body": ...},
// "data": {...}}); the kit's own thread, started with the first handler attached, reads
// it, removes it and raises the message event on that thread, as a real kit does, so
// handlers must be thread-safe. Files
// wait while no message handler is attached; names starting with a dot or ending in
// ".tmp" are still being written and wait too. A file that is no message (bad JSON,
// nested too deep, too large) is kept aside under a dated name with one log line. Each
// call and event is a JSON line in "messaging.jsonl"; the token itself is never written there.
class PushMessagingKit {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    static void Start();
    // Joins the kit's thread; no handler runs after it returns.
    static void Stop();

    // Attaching a token handler raises the token to it soon after, on the kit's thread.
    static int AddTokenReceived(TokenHandler handler);
    static void RemoveTokenReceived(int id);
    static int AddMessageReceived(MessageHandler handler);
    static void RemoveMessageReceived(int id);

    // Wakes the kit and returns once it has read the inbox through in a pass that began
    // after the call, every handler that pass raised having returned; at once when the
    // kit is not running or nobody has listened yet. For tests, which wait on this
    // instead of on the clock.
    static void WaitForScan();

    // One message file's text, within the bounds of every reader of outside JSON;
    // throws std::runtime_error saying what is wrong.
    static PushMessage ReadMessage(std::string_view text);

    static std::filesystem::path InboxPath();
    static std::filesystem::path TokenPath();
    static constexpr const char* LOG_FILE = "messaging.jsonl";
};
