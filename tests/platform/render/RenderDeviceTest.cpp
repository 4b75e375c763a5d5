#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextLayout.h"

TEST(RenderDeviceTest, Smoke)
{
    auto device = RenderDevice::CreateHeadless(200, 100);
    device->BeginFrame(Color::White());
    device->DrawRect({10, 10, 50, 50}, Color{1, 0, 0, 1});
    device->PushClip({100, 0, 50, 100});
    device->DrawRect({80, 10, 100, 50}, Color{0, 0, 1, 1});
    device->PopClip();
    TextSettings s;
    s.fontSize = 20;
    device->DrawText(TextLayout::Build("Hi かな 漢字", s, 200, 100), {0, 60});
    device->EndFrame();
    Pixels p = device->ReadPixels();
    EXPECT_EQ(p.At(20, 20), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(p.At(90, 20), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(p.At(120, 20), (Color32{0, 0, 255, 255}));
    device->SavePng("/tmp/render_smoke.png");
}
