#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/InputDriver.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/UiRenderer.h"
#include "tests/home/SettledHome.h"
#include "tests/support/HeadlessApp.h"

namespace {

const std::string AREA = settled::HOME + "/SafeArea";
const std::string SETTINGS = "PopupCanvas/PopupSettingView/Panel";

// The program headless, drawing every frame as its window does, settled on home.
class DrawnFrames : public testing::Test {
protected:
    void SetUp() override
    {
        app.reset();
        AppOptions options;
        options.drawFrames = true;
        app = std::make_unique<HeadlessApp>(settled::Seed("{}"), options);
        ASSERT_TRUE(app->RunUntil([&] { return app->IsActive(settled::HOME); }, 600));
        app->RunFor(2);
    }

    RenderDevice& Device() { return app->Get().Device(); }

    // What a device that never drew before makes of the interface as it is now.
    static Pixels Fresh()
    {
        auto device = RenderDevice::CreateHeadless(Screen::Width(), Screen::Height());
        device->BeginFrame(UiRenderer::BACKGROUND);
        UiRenderer::Draw(*device);
        Pixels picture = device->ReadPixels();
        device->EndFrame();
        return picture;
    }

    // Runs frames, each of which must leave on the picture what a fresh drawing shows;
    // returns how many of them were drawn.
    int Frames(int count)
    {
        const int before = Device().DrawnFrameCount();
        for (int i = 0; i < count; ++i) {
            FrameLoop::RunFrame();
            const Pixels kept = Device().ReadPixels();
            if (kept.Bytes() != Fresh().Bytes()) {
                ADD_FAILURE() << "frame " << i << " left a picture that is not what is there";
                break;
            }
        }
        return Device().DrawnFrameCount() - before;
    }

    std::unique_ptr<HeadlessApp> app;
};

} // namespace

TEST_F(DrawnFrames, IdleHomeIsNotDrawnAgain) { EXPECT_EQ(Frames(60), 0); }

// Each change to what is seen draws the frames it shows in, and no frame is left with an
// older picture.
TEST_F(DrawnFrames, WhatChangesTheScreenIsDrawn)
{
    auto at = [](const std::string& path) {
        std::string error;
        GameObject* o = InputDriver::Resolve(path, error);
        EXPECT_NE(o, nullptr) << error;
        return o ? InputDriver::CentreOf(*o) : Vector2{};
    };
    // Every frame of a change goes through `frames`, which checks it.
    using Run = std::function<void(int)>;
    auto tap = [&](const std::string& path, const Run& frames) {
        const Vector2 point = at(path);
        InputDriver::PointerDown(point);
        frames(1);
        InputDriver::PointerUp(point);
        frames(1);
    };
    struct Case {
        const char* name;
        std::function<void(const Run&)> change;
    };
    const Case cases[] = {
        {"a text",
            [&](const Run& frames) {
                tap(AREA + "/Level/Plus", frames);
                frames(10);
            }},
        {"an object turned off",
            [&](const Run& frames) {
                app->Find(AREA + "/PlayButton")->SetActive(false);
                frames(2);
            }},
        {"a press's feedback",
            [&](const Run& frames) {
                InputDriver::PointerDown(at(AREA + "/LeaderboardButton"));
                frames(20);
            }},
        {"a popup's entrance",
            [&](const Run& frames) {
                tap(AREA + "/SettingButton", frames);
                frames(40);
            }},
        {"scrolling",
            [&](const Run& frames) {
                tap(AREA + "/SettingButton", frames);
                frames(30);
                tap(SETTINGS + "/Viewport/MainBody/RuleButton", frames);
                frames(30);
                const Vector2 from = at(SETTINGS + "/Viewport/MainPane/RulePanel/Scroll");
                InputDriver::PointerDown(from);
                frames(1);
                for (int i = 1; i <= 8; ++i) {
                    InputDriver::PointerMove(from + Vector2{0, -40.0f * i});
                    frames(1);
                }
                InputDriver::PointerUp(from + Vector2{0, -320});
                frames(60);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(Frames(5), 0) << "home was not idle";
        int drawn = 0;
        c.change([&](int count) { drawn += Frames(count); });
        EXPECT_GT(drawn, 0);
    }
}

// A capture copies the frame the program draws anyway, and that copy is the very picture
// a capture drawing the interface on its own device writes: for a frame drawn anew, and
// for one kept from the frame before.
TEST_F(DrawnFrames, CaptureCopiesTheFrameItsOwnDrawingWouldMake)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool drawn;
    };
    const Case cases[] = {
        {"a drawn frame", [&] { app->Find(AREA + "/PlayButton")->SetActive(false); }, true},
        {"a kept frame", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(Frames(5), 0) << "home was not idle";
        auto capture = [&](const std::string& name) {
            const auto file = Paths::PersistentDataPath() / name;
            ScreenCapture::CaptureScreenshot(name);
            EXPECT_TRUE(app->RunUntil([&] { return std::filesystem::exists(file); }, 600));
            return Pixels::Load(file);
        };
        const int before = Device().DrawnFrameCount();
        c.change();
        const Pixels copied = capture("copied.png");
        EXPECT_EQ(Device().DrawnFrameCount() > before, c.drawn);
        ScreenCapture::SetFrameDevice(nullptr);
        const Pixels redrawn = capture("redrawn.png");
        ScreenCapture::SetFrameDevice(&Device());
        ASSERT_EQ(copied.Width(), Screen::Width());
        EXPECT_EQ(copied.Bytes(), redrawn.Bytes());
    }
}
