/*
 * Gives widget tests a small interface to build, drive and draw without a real window. SetUp
 * prepares shared platform state and a canvas, tests hang boxes under that canvas, and the input
 * helpers hand events straight to EventSystem. Except for Drag, which runs a frame after the press
 * and each move, the input helpers run no frames, so a test must run them itself where a widget
 * needs time to react.
 */
#pragma once

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Paths.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/TempDir.h"

// A window of the reference size, so one reference unit is one pixel, with a canvas,
// the input path of the real program and a packaged data folder of its own.
class WidgetFixture : public testing::Test {
protected:
    // The virtual clock comes first so that no frame depends on real time. The data path and
    // component registration precede object creation, and the closing frame lets the new canvas
    // take part in one update before a test begins.
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        Paths::SetPackagedDataPath(packaged.Path());
        UiComponents::Register();
        Screen::SetSize(1080, 1920);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        EventSystem::Install();
        FrameLoop::RunFrame();
    }

    // A box centred at `centre` (window pixels) under `parent`, anchored to its middle.
    GameObject* Box(
        const std::string& name, GameObject* parent, Vector2 size, Vector2 centre = {540, 960}, bool raycast = true)
    {
        GameObject* o = GameObject::Create(name, parent);
        RectTransform* t = o->Transform();
        const Vector2 parentCentre = parent->Transform()->ScreenCenter();
        t->SetSizeDelta(size);
        // Window y grows downwards but anchored y grows upwards, so the y difference is taken the
        // other way round. Under a parent centred at (540, 960), a centre of (640, 860) gives the
        // offset (100, 100).
        t->SetAnchoredPosition({centre.x - parentCentre.x, parentCentre.y - centre.y});
        if (raycast) {
            o->AddComponent<Image>();
        }
        return o;
    }

    // Anchors on opposite corners with a zero size delta make the object exactly as large as its
    // parent, and it follows later changes of that size.
    static void Stretch(GameObject* o)
    {
        o->Transform()->SetAnchorMin({0, 0});
        o->Transform()->SetAnchorMax({1, 1});
        o->Transform()->SetSizeDelta({0, 0});
        o->Transform()->SetAnchoredPosition({0, 0});
    }

    void WriteTemplate(const std::string& path, const std::string& json)
    {
        std::filesystem::create_directories((packaged.Path() / path).parent_path());
        std::ofstream(packaged.Path() / (path + ".json")) << json;
    }

    static void Send(InputEventType type, Vector2 at)
    {
        InputEvent e;
        e.type = type;
        e.position = at;
        EventSystem::ProcessEvent(e);
    }

    // Press, move in even steps with a frame after each, release.
    static void Drag(Vector2 from, Vector2 to, int steps = 10, bool release = true)
    {
        Send(InputEventType::PointerDown, from);
        FrameLoop::RunFrame();
        // Counting from 1 to steps puts the last move exactly on the target. With ten steps over
        // 100 pixels, step 3 lands at 30. Zero steps skip the loop, leaving a press and a release.
        for (int i = 1; i <= steps; ++i) {
            const float k = static_cast<float>(i) / steps;
            Send(InputEventType::PointerMove, from + (to - from) * k);
            FrameLoop::RunFrame();
        }
        // Passing false leaves the pointer held, so a test can look at the state in mid-drag.
        if (release) {
            Send(InputEventType::PointerUp, to);
        }
    }

    static void Tap(Vector2 at)
    {
        Send(InputEventType::PointerDown, at);
        Send(InputEventType::PointerUp, at);
    }

    static void Wheel(Vector2 at, float steps)
    {
        InputEvent e;
        e.type = InputEventType::Wheel;
        e.position = at;
        e.wheel = {0, steps};
        EventSystem::ProcessEvent(e);
    }

    static void Type(const std::string& text, InputEventType type = InputEventType::TextInput)
    {
        InputEvent e;
        e.type = type;
        e.text = text;
        EventSystem::ProcessEvent(e);
    }

    // The leading colons pick the global Key type, which this method's own name hides inside the
    // class.
    static void Key(::Key key)
    {
        InputEvent e;
        e.type = InputEventType::KeyDown;
        e.key = key;
        EventSystem::ProcessEvent(e);
    }

public:
    // The interface as the window would show it, on black.
    static Pixels RenderFrame()
    {
        auto device = RenderDevice::CreateHeadless(1080, 1920);
        device->BeginFrame(Color::Black());
        UiRenderer::Draw(*device);
        // Pixels are copied out while the frame is still open, after everything has been drawn
        // into it.
        Pixels p = device->ReadPixels();
        device->EndFrame();
        return p;
    }

protected:
    TempDir packaged;
    GameObject* canvas = nullptr;
};
