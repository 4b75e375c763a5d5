// Stored documents from any text: each decodes or is malformed, and what decodes
// stores again as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/cloud/DocumentJson.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DataMap decoded;
    try {
        decoded = DocumentJson::Decode(FuzzText(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::string once = DocumentJson::Encode(decoded);
    if (DocumentJson::Encode(DocumentJson::Decode(once)) != once) {
        std::abort();
    }
    return 0;
}
