/*
 * Puts made-up SDL events on SDL's queue and checks what the window's PollEvents turns them into,
 * and draws on the window's render device and checks the pixels read back. The fixture opens a
 * window for the test and offers helpers that fill in one raw event and push it. Pushed events
 * wait in the queue until the test calls PollEvents, which hands them back translated and in
 * order, so a test pushes first and polls afterwards. The drawing tests compare a 540 by 960 frame
 * with fixed colours or, byte for byte, with the same fills made by SDL's software renderer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/render/Pixels.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Window.h"
#include "tests/support/SoftwareFills.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the window, its touch ids and its kept
    // frames do not carry over from one test to the next.
    std::unique_ptr<Window> window = Window::Open("test");

    // Opening a window can queue events of its own. They are drained here so that the exact event
    // counts below cover only what the test pushed.
    void SetUp() override { window->PollEvents(); }

    static void Push(SDL_Event e)
    {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent copies the event and returns 1 only when it was queued; 0 means a filter
        // dropped it and a negative number an error. The assertion leaves this helper alone, so
        // the calling test runs on with the failure recorded.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The default `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse event
    // that SDL made out of a touch. The button is ignored for motion.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the member filled in has to be the one that belongs to the
        // type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, not as pixels.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Only the key code and the repeat flag are set. SDL sets that flag on the further key-downs
    // of a key that is held.
    static void KeyDown(SDL_Keycode key, bool repeat = false)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    static void Text(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is left alone, so the text stays terminated
        // even when it is cut to fit.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        Push(e);
    }
};

} // namespace

TEST_F(WindowTest, OpensPortraitAtTheDefaultSizeAndDraws)
{
    EXPECT_EQ(window->Width(), Window::DEFAULT_WIDTH);
    EXPECT_EQ(window->Height(), Window::DEFAULT_HEIGHT);
    RenderDevice& device = window->Device();
    EXPECT_FALSE(device.IsHeadless());
    device.BeginFrame(Color::White());
    device.DrawRect({0, 0, 10, 10}, Color{1, 0, 0, 1});
    // The pixels are read before EndFrame, because a frame that is not kept can no longer be read
    // once it is shown.
    Pixels frame = device.ReadPixels();
    device.EndFrame();
    EXPECT_EQ(frame.Width(), 540);
    EXPECT_EQ(frame.At(5, 5), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(50, 50), (Color32{255, 255, 255, 255}));
}

// Drawn in software, a window's plain rectangles come out exactly as the renderer's own
// fill makes them, clipped, at the edges of the window and at the ends of the alpha.
TEST_F(WindowTest, RectsBlendAndFillAsTheSoftwareRendererDoes)
{
    struct Fill {
        RectF rect;
        Color32 colour;
    };
    // The order matters, since each fill blends over the ones before it. The first spans x from
    // -20.5 to 579.5 and so passes both sides of the window, the second is a sliver from 100.7 to
    // 101.3, and the fourth runs past the right and bottom edges. Alphas of 1, 254 and 255 cover
    // the ends of the range.
    const Fill fills[] = {
        {{-20.5f, 400.3f, 600, 300.6f}, {31, 41, 55, 171}},
        {{100.7f, 0, 0.6f, 960}, {250, 10, 70, 1}},
        {{0, 0, 540, 960}, {244, 246, 248, 254}},
        {{300, 500, 400, 600}, {0, 0, 0, 128}},
        {{60.5f, 440.5f, 200.7f, 100.2f}, {229, 72, 77, 255}},
        {{10, 900.9f, 0.5f, 0.5f}, {0, 0, 255, 255}},
        {{400.3f, 700.6f, 100, 100}, {31, 41, 55, 90}},
    };
    // The edges 50.4, 450.6, 450.4 and 750.6 round to 50, 451, 450 and 751, which gives the 400 by
    // 300 box handed to SDL below. Rounding the position and size separately would not always give
    // the same box.
    const RectF clip{50.4f, 450.6f, 400, 300};
    const Color clear = Color::FromBytes(245, 246, 248);
    RenderDevice& device = window->Device();
    device.BeginFrame(clear);
    // The second pass repeats the fills under the clip, on top of what the first pass left.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            device.PushClip(clip);
        }
        for (const Fill& f : fills) {
            device.DrawRect(f.rect, Color::FromBytes(f.colour.r, f.colour.g, f.colour.b, f.colour.a));
        }
    }
    device.PopClip();
    const Pixels ours = device.ReadPixels();
    device.EndFrame();

    // The dummy display's window pixels have no alpha channel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 245, 246, 248, 255);
    SDL_RenderClear(renderer);
    // A renderer starts with blending off, which would write the translucent colours straight over
    // the pixels. The clear above ignores this mode.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (int pass = 0; pass < 2; ++pass) {
        // The device's clip, edges rounded to whole pixels.
        const SDL_Rect sdlClip{50, 451, 400, 300};
        SDL_RenderSetClipRect(renderer, pass == 1 ? &sdlClip : nullptr);
        for (const Fill& f : fills) {
            SDL_SetRenderDrawColor(renderer, f.colour.r, f.colour.g, f.colour.b, f.colour.a);
            const SDL_FRect r{f.rect.x, f.rect.y, f.rect.width, f.rect.height};
            SDL_RenderFillRectF(renderer, &r);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    Pixels theirs(540, 960);
    // RGBA32 means the bytes lie in the order r, g, b, a whatever the machine's byte order, and
    // the last argument is the length of a row in bytes.
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, theirs.Data(), 540 * 4), 0);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    ASSERT_EQ(ours.Width(), 540);
    EXPECT_EQ(ours.Bytes(), theirs.Bytes());
}

// A screen fading in over the clear lays its background over the whole window at a
// fraction of its alpha, and another layer may follow: each comes out exactly as the
// renderer's own fill makes it, at either end of the alpha and between.
TEST_F(WindowTest, LayersOverTheWholeClearBlendAsTheSoftwareRendererDoes)
{
    const Color32 clear{244, 246, 248, 255};
    RenderDevice& device = window->Device();
    // Lets the pixels be read after EndFrame.
    device.KeepFrames(true);
    for (std::uint8_t alpha : {1, 85, 128, 170, 254}) {
        // The first layer has the clear's own colour, so only rounding could make it change a
        // pixel. The second covers the window with the opposite alpha: at 85 it gets 170, at 254
        // it gets 1. The third lays a small rectangle with fractional edges over both.
        const std::vector<SoftwareFills::Fill> fills = {
            {{0, 0, 540, 960}, {clear.r, clear.g, clear.b, alpha}},
            {{-3.5f, -0.2f, 560, 960.9f}, {31, 41, 55, static_cast<std::uint8_t>(255 - alpha)}},
            {{20.5f, 30.2f, 40, 20}, {229, 72, 77, alpha}},
        };
        device.BeginFrame(Color::FromBytes(clear.r, clear.g, clear.b));
        for (const auto& f : fills) {
            device.DrawRect(f.rect, Color::FromBytes(f.colour.r, f.colour.g, f.colour.b, f.colour.a));
        }
        device.EndFrame();
        const Pixels ours = device.ReadPixels();
        ASSERT_EQ(ours.Width(), 540);
        // The dummy display's window pixels have no alpha channel.
        EXPECT_EQ(ours.Bytes(), SoftwareFills::Draw(540, 960, SDL_PIXELFORMAT_RGB888, clear, fills).Bytes())
            << "at alpha " << int(alpha);
    }
}

TEST_F(WindowTest, AShownFrameCanBeReadOnlyWhenKept)
{
    RenderDevice& device = window->Device();
    device.BeginFrame(Color{0, 0, 1, 1});
    device.EndFrame();
    EXPECT_THROW(device.ReadPixels(), std::logic_error);

    // Keeping is switched on before the frame that is to be read begins.
    device.KeepFrames(true);
    device.BeginFrame(Color{0, 0, 1, 1});
    device.EndFrame();
    EXPECT_EQ(device.ReadPixels().At(100, 100), (Color32{0, 0, 255, 255}));
}

// The window keeps showing a picture that the next frame asks for again, until the
// desktop loses it: uncovered or resized, the window draws its next frame whole.
TEST_F(WindowTest, AFrameLikeTheShownOneIsNotDrawnUntilTheWindowIsUncovered)
{
    RenderDevice& device = window->Device();
    device.KeepFrames(true);
    auto frame = [&] {
        device.BeginFrame(Color::White());
        device.DrawRect({0, 0, 10, 10}, Color{1, 0, 0, 1});
        device.EndFrame();
    };
    // The second call asks for the same picture, so the count of drawn frames stays at 1.
    frame();
    frame();
    EXPECT_EQ(device.DrawnFrameCount(), 1);
    EXPECT_EQ(device.ReadPixels().At(5, 5), (Color32{255, 0, 0, 255}));
    for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
        window->PollEvents();
        // The count is taken afresh for each event: the frame after the first event takes it from
        // 1 to 2, the one after the second from 2 to 3, though the picture is the same.
        const int drawn = device.DrawnFrameCount();
        frame();
        EXPECT_EQ(device.DrawnFrameCount(), drawn + 1);
    }
}

TEST_F(WindowTest, MouseIsPointerZeroAndTouchCopiesAreDropped)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 15, 25);
    Mouse(SDL_MOUSEBUTTONUP, 15, 25);
    // SDL also reports a touch as a mouse event. The touch itself arrives as a finger event, so
    // letting this copy through would report one press twice. Of the six events pushed here, the
    // two copies and the right button are dropped.
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT);
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].position, (Vector2{10, 20}));
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[2].position, (Vector2{15, 25}));
}

TEST_F(WindowTest, TouchesGetSmallIdsThatFreeUpWhenLifted)
{
    // Ids start at 1 because 0 is the mouse. Finger 1001 gets 1 and 1002 gets 2; lifting 1001
    // frees 1, which 1003 then takes while 1002 keeps 2.
    Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 1002, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 1002, 0.2f, 0.1f);
    Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 1003, 0.0f, 0.0f);
    Finger(SDL_FINGERMOTION, 9999, 0.0f, 0.0f); // never landed
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].pointerId, 1);
    // 0.5 of 540 is 270 and 0.25 of 960 is 240.
    EXPECT_EQ(events[0].position, (Vector2{270, 240}));
    EXPECT_EQ(events[1].pointerId, 2);
    EXPECT_EQ(events[2].type, InputEventType::PointerMove);
    EXPECT_EQ(events[2].pointerId, 2);
    EXPECT_EQ(events[3].type, InputEventType::PointerUp);
    EXPECT_EQ(events[3].pointerId, 1);
    EXPECT_EQ(events[4].type, InputEventType::PointerDown);
    EXPECT_EQ(events[4].pointerId, 1);
}

TEST_F(WindowTest, TextArrivesOnlyWhileTextInputIsOn)
{
    // Text that comes while input is off is used up by the poll, not held back until input starts.
    Text("ignored");
    EXPECT_TRUE(window->PollEvents().empty());

    window->StartTextInput();
    EXPECT_TRUE(window->IsTextInputActive());
    Text("日本語");
    // An editing event carries text still being composed, with the part being worked on given as a
    // start and a length; both come through unchanged.
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "にほ");
    edit.edit.start = 1;
    edit.edit.length = 1;
    Push(edit);
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::TextInput);
    EXPECT_EQ(events[0].text, "日本語");
    EXPECT_EQ(events[1].type, InputEventType::TextEditing);
    EXPECT_EQ(events[1].text, "にほ");
    EXPECT_EQ(events[1].editStart, 1);
    EXPECT_EQ(events[1].editLength, 1);

    window->StopTextInput();
    Text("late");
    EXPECT_TRUE(window->PollEvents().empty());
}

TEST_F(WindowTest, KeysMapToTheInterfaceKeys)
{
    // Thirteen presses give ten events: the repeats of Escape and A and the letter B give none.
    // Escape and the system back key both become Key::Back, and the two Enter keys become one.
    KeyDown(SDLK_ESCAPE);
    KeyDown(SDLK_ESCAPE, true);
    KeyDown(SDLK_AC_BACK);
    KeyDown(SDLK_BACKSPACE);
    KeyDown(SDLK_BACKSPACE, true);
    KeyDown(SDLK_RETURN);
    KeyDown(SDLK_KP_ENTER);
    KeyDown(SDLK_LEFT);
    KeyDown(SDLK_RIGHT);
    KeyDown(SDLK_a);
    KeyDown(SDLK_a, true);
    KeyDown(SDLK_l);
    KeyDown(SDLK_b);
    std::vector<Key> keys;
    for (const InputEvent& e : window->PollEvents()) {
        EXPECT_EQ(e.type, InputEventType::KeyDown);
        keys.push_back(e.key);
    }
    // A held back key acts once, and so does a held answer key; a held backspace keeps
    // deleting. Other letters are text, not keys.
    EXPECT_EQ(keys,
        (std::vector<Key>{Key::Back, Key::Back, Key::Backspace, Key::Backspace, Key::Enter, Key::Enter, Key::Left,
            Key::Right, Key::A, Key::L}));
}

TEST_F(WindowTest, QuitAndResizeAreReported)
{
    // The event's own size fields stay zero, so the size reported below has to come from the
    // window.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(resize);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::Resized);
    EXPECT_EQ(events[0].width, window->Width());
    EXPECT_EQ(events[0].height, window->Height());
    EXPECT_EQ(events[1].type, InputEventType::Quit);
}

TEST_F(WindowTest, GoingOutOfSightAndBackIsReportedAsPauseAndResume)
{
    window->PollEvents(); // whatever opening the window reported
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(minimised);
    SDL_Event restored{};
    restored.type = SDL_WINDOWEVENT;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(restored);
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::Paused);
    EXPECT_EQ(events[1].type, InputEventType::Resumed);
}
