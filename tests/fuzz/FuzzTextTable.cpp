// The text table from any bytes: it loads or fails naming the line, in words a
// terminal shows as they are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "localisation/LocalizeCsvParser.h"
#include "platform/core/Paths.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Paths::SetPackagedDataPath(FuzzScratch().Path());
    FuzzWrite(FuzzScratch().Path() / "TextAsset" / "LocalizeTsv.tsv", FuzzText(data, size));
    try {
        LocalizeCsvParser().GetTextDictionary(EnumLanguageSetting::Japanese);
    } catch (const std::runtime_error& e) {
        for (unsigned char c : std::string(e.what())) {
            if (c < 0x20 || c == 0x7f) {
                std::abort();
            }
        }
    }
    return 0;
}
