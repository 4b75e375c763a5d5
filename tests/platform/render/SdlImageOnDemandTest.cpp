#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/Pixels.h"
#include "platform/render/SdlImageOnDemand.h"
#include "tests/support/TempDir.h"

namespace {

bool Mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(library) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Each test has a process of its own, so nothing before this one has drawn a picture.
TEST(SdlImageOnDemand, ThePictureLibraryIsMappedOnlyOnceAPictureIsWritten)
{
    EXPECT_FALSE(Mapped("libSDL2_image")) << "loaded at the start";
    TempDir dir;
    Pixels(3, 2, Color32{1, 2, 3, 255}).SavePng(dir / "dot.png");
    EXPECT_TRUE(Mapped("libSDL2_image"));
    EXPECT_EQ(SdlImageOnDemand::LoadError(), "");
    EXPECT_EQ(Pixels::Load(dir / "dot.png").At(2, 1).b, 3);
}

} // namespace
