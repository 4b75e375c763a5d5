/*
 * Feeds picture files to Pixels::Load and checks both refusals and sizes. Each test writes its own
 * bytes into a temporary folder and loads them through the path, as the file's extension and its
 * content both count. A refusal must be a runtime_error whose text holds the path and the reason.
 * SVG pictures are then measured at their own size and at a requested one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/render/Pixels.h"
#include "tests/support/TempDir.h"

namespace {

class PictureLoading : public testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        auto path = dir / name;
        // Binary mode keeps the bytes exactly as given, and the temporary stream closes with the
        // statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A real PNG whose header is made to declare another size.
    std::string PngDeclaring(std::uint32_t width, std::uint32_t height)
    {
        Pixels(2, 2, Color32{1, 2, 3, 255}).SavePng(dir / "small.png");
        std::string bytes = Resources::ReadFile(dir / "small.png");
        // In a PNG the width starts at byte 16 and the height at byte 20, each as four bytes with
        // the highest first. For 100000 the loop writes 00 01 86 A0.
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
        }
        return bytes;
    }

    TempDir dir;
};

TEST_F(PictureLoading, HostileFilesFailFastNamingTheFile)
{
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        // A fragment to look for in the error, not the whole message.
        std::string says;
    };
    const std::vector<Case> cases = {
        // Another format's header under a .png name: its decoder would allocate gigabytes.
        {"another format named png", "fake.png", "P6\n30000 30000\n255\n", "not a PNG"},
        {"a PNG header declaring a huge picture", "huge.png", PngDeclaring(100000, 100000), "too large"},
        {"a PNG header declaring no width", "flat.png", PngDeclaring(0, 10), "no pixels"},
        {"a tiny SVG with a huge drawing", "huge.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="40000" height="40000"><rect width="40000" height="40000"/></svg>)",
            "too large"},
        {"an SVG whose viewBox is huge", "box.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e9 10"><rect width="10" height="10"/></svg>)",
            "too large"},
        {"an SVG without a size", "free.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="1e7" height="1e7"/></svg>)", "declare its size"},
        {"an SVG of zero width", "zero.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"/>)",
            "declare its size"},
        {"a picture type that is not read", "photo.jpg", "\xff\xd8\xff\xe0", ".png and .svg"},
        {"not an SVG at all", "text.svg", "hello", "not an SVG"},
    };
    for (const auto& c : cases) {
        auto path = Write(c.file, c.bytes);
        try {
            Pixels::Load(path);
            // Records the failure without leaving the loop, so the remaining files are still
            // tried. An exception of another type is not caught below and fails the test.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST_F(PictureLoading, AnSvgIsDrawnAtTheSizeAskedOrTheSizeItDeclares)
{
    // The size has to be worked out: 0.5in at 96 pixels an inch is 48, and 24pt at 72 points an
    // inch is 32. The upper-case extension, the comment before the root element and the
    // single-quoted height must all be accepted.
    auto svg = Write("icon.SVG",
        R"(<?xml version="1.0"?><!-- an icon --><svg xmlns="http://www.w3.org/2000/svg" width="0.5in" height='24pt' )"
        R"(viewBox="0 0 48 32"><rect width="48" height="32" fill="#00ff00"/></svg>)");
    auto own = Pixels::Load(svg);
    EXPECT_EQ(own.Width(), 48);
    EXPECT_EQ(own.Height(), 32);
    // A height of 0 means it follows from the width: 96 is twice 48, so 32 becomes 64.
    auto wide = Pixels::Load(svg, 96, 0);
    EXPECT_EQ(wide.Width(), 96);
    EXPECT_EQ(wide.Height(), 64);
    EXPECT_EQ(wide.At(50, 30).g, 255);
    // A size asked beyond the limits is refused too.
    EXPECT_THROW(Pixels::Load(svg, 100000, 100000), std::runtime_error);

    // With no width or height the size comes from the viewBox, here separated by commas instead of
    // spaces.
    auto viewBoxOnly = Write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0,0,20,10"/>)");
    EXPECT_EQ(Pixels::Load(viewBoxOnly).Width(), 20);
}

} // namespace
