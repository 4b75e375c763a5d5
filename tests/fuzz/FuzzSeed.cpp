// A seed from any text: it is read and checked whole, or refused naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/DataSeed.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScratch();
    try {
        DataSeed::Parse(FuzzText(data, size), "seed.json");
    } catch (const std::runtime_error& e) {
        if (!std::string(e.what()).starts_with("seed.json: ")) {
            std::abort(); // every refusal names the file
        }
    }
    return 0;
}
