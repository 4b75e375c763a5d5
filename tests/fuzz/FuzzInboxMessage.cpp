// A push message from any bytes: it reads or is refused, and what reads carries only
// what a handler can take (texts that encode as JSON again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/cloud/PushMessagingKit.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScratch();
    PushMessage message;
    try {
        message = PushMessagingKit::ReadMessage(FuzzText(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    nlohmann::json out = {{"from", message.from}, {"data", message.data}};
    if (message.notification) {
        out["notification"] = {{"title", message.notification->title}, {"body", message.notification->body}};
    }
    if (PushMessagingKit::ReadMessage(out.dump()).from != message.from) {
        std::abort();
    }
    return 0;
}
