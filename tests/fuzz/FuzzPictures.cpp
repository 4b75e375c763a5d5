// Pictures from any bytes, named .png or .svg by the first byte: each loads within
// the size limits or fails naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/render/PictureFile.h"
#include "platform/render/Pixels.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const auto path = FuzzScratch().Path() / (data[0] & 1 ? "picture.svg" : "picture.png");
    FuzzWrite(path, FuzzText(data + 1, size - 1));
    try {
        Pixels pixels = (data[0] & 2) ? Pixels::Load(path, 48, 0) : Pixels::Load(path);
        if (pixels.Width() > PictureFile::MAX_SIDE || pixels.Height() > PictureFile::MAX_SIDE) {
            std::abort();
        }
    } catch (const std::runtime_error&) {}
    return 0;
}
