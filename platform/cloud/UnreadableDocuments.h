#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cloud/DocumentValue.h"

// The documents a read of many leaves out because they cannot be read. A board is read
// again and again, so one bad document must neither fail it nor fill the log: each is
// reported once per process.
class UnreadableDocuments {
public:
    // The most of one stored document a reader takes in; what the game writes is a
    // small fraction of it.
    static constexpr std::size_t MAX_BYTES = 64 * 1024;

    using Decoder = std::function<DataMap(std::string_view text)>;

    // The fields of one row of a query, or none when it is left out (absent, too large
    // or malformed), reported under `parent`/`id`. `decode` throws for a malformed text;
    // by default it is the stored form's own decoding.
    static std::optional<DataMap> ReadRow(const std::string& parent, const std::string& id,
        std::optional<std::string_view> text, const Decoder& decode = {});
    // Leaves the document at `path` out, logging `why` the first time.
    static void Skip(const std::string& path, const std::string& why);
};
