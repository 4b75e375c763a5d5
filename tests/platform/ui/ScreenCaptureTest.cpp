/*
 * Follows one screenshot from request to finished file. The request only marks the coming frame;
 * the picture is taken when that frame is drawn, and the file turns up some time later, so the
 * test polls for it. Changing the scene in between shows that the file holds the drawn frame.
 */
#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/render/Pixels.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenCapture.h"
#include "tests/support/TempDir.h"

TEST(ScreenCapture, WritesTheFrameWholeAtItsEnd)
{
    TempDir dir;
    // The capture is requested by bare file name and lands under this path.
    Paths::SetPersistentDataPath(dir.Path());
    FrameLoop::UseVirtualClock();
    Screen::SetSize(270, 480);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* box = GameObject::Create("Box", canvas);
    box->Transform()->SetSizeDelta({400, 400});
    box->AddComponent<Image>()->SetColor({1, 0, 0, 1});

    ScreenCapture::CaptureScreenshot("ShareScreenShot.png");
    EXPECT_FALSE(std::filesystem::exists(dir / "ShareScreenShot.png")) << "written once the frame is drawn";
    FrameLoop::RunFrame();
    // The picture is of the frame that was drawn, whatever changes while it is written.
    box->GetComponent<Image>()->SetColor({0, 0, 1, 1});
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return std::filesystem::exists(dir / "ShareScreenShot.png"); }, 600));
    // The temporary name must be gone by the time the final one exists.
    EXPECT_FALSE(std::filesystem::exists(dir / "ShareScreenShot.png.part"));
    Pixels px = Pixels::Load(dir / "ShareScreenShot.png");
    EXPECT_EQ(px.Width(), 270);
    // The centre pixel lies inside the box and is still red, although the box turned blue before
    // the file was awaited.
    EXPECT_EQ(px.At(135, 240), (Color32{255, 0, 0, 255}));

    // One capture per request: the next frame leaves the file alone.
    std::filesystem::remove(dir / "ShareScreenShot.png");
    FrameLoop::RunFrame();
    EXPECT_FALSE(std::filesystem::exists(dir / "ShareScreenShot.png"));
}
