/*
 * Opens an SDL window with a renderer and turns SDL's event queue into the program's own
 * InputEvents. Open gathers the window and its device in an Impl and hands that to the Window.
 * PollEvents then drains the queue through Impl::Translate, which converts or drops each event and
 * appends at most one result. Mouse and finger positions both come out in drawing pixels. The
 * textInput flag, switched by StartTextInput and StopTextInput, decides whether text events pass,
 * and the finger map ties a touch's later events to its landing.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/render/NoDisplayException.h"
#include "platform/render/RenderDeviceImpl.h"
#include "platform/render/SdlRuntime.h"

namespace {

// Keys not listed become Key::None, which Translate drops, so a new key has to be added here
// before it can be heard.
Key KeyOf(SDL_Keycode code)
{
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_a: return Key::A;
    case SDLK_l: return Key::L;
    default: return Key::None;
    }
}

// Without a display SDL falls back to drivers whose windows nobody sees; a game
// there would play on unseen. Chosen on purpose (SDL_VIDEODRIVER), they are fine.
bool DrawsNowhere()
{
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (chosen && *chosen) {
        return false;
    }
    // SDL names no driver until video is initialised, so this check only means something after
    // EnsureVideo.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<RenderDevice> device;
    bool textInput = false;
    // Touches get small pointer ids in the order they land; the mouse is 0.
    std::unordered_map<SDL_FingerID, int> fingers;

    ~Impl()
    {
        // The device goes first, since its renderer draws into the window destroyed next. Either
        // may still be null when Open fails halfway.
        device.reset();
        if (window) {
            SDL_DestroyWindow(window);
        }
    }

    // Looks up a finger's id and hands out a new one only when the finger is landing. A move or
    // lift of an unknown finger gives -1, which Translate drops.
    int PointerIdOf(SDL_FingerID finger, bool landing)
    {
        auto it = fingers.find(finger);
        if (it != fingers.end()) {
            return it->second;
        }
        if (!landing) {
            return -1;
        }
        // Takes the lowest free id, starting above the mouse's 0: with 1 and 3 in use, the next
        // finger gets 2.
        int id = 1;
        auto taken = [&](int candidate) {
            for (const auto& [f, used] : fingers) {
                if (used == candidate) {
                    return true;
                }
            }
            return false;
        };
        while (taken(id)) {
            ++id;
        }
        fingers[finger] = id;
        return id;
    }

    // SDL reports mouse positions in window units, which may differ from drawing pixels.
    Vector2 ToPixels(float x, float y) const
    {
        // The scale is worked out anew on each call, so it follows a resize. A window 540 wide
        // with a drawing area of 1080 gives sx = 2, and x = 100 becomes 200; a window size of zero
        // falls back to a factor of 1.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = ww > 0 ? static_cast<float>(device->Width()) / ww : 1;
        float sy = wh > 0 ? static_cast<float>(device->Height()) / wh : 1;
        return {x * sx, y * sy};
    }

    // A case that returns drops its event; one that breaks reaches the push_back at the end and
    // delivers it.
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out)
    {
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT: ev.type = InputEventType::Quit; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
                // The desktop lost the window's picture: the next frame is drawn whole.
                device->Invalidate();
                return;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                device->Invalidate();
                ev.type = InputEventType::Resized;
                // The size is read from the device because the event's own numbers are in window
                // units, not pixels.
                ev.width = device->Width();
                ev.height = device->Height();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: ev.type = InputEventType::Paused; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: ev.type = InputEventType::Resumed; break;
            default: return;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive on their own too; their mouse copies would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                return;
            }
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            ev.position = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            ev.type = InputEventType::PointerMove;
            ev.position = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            ev.type = InputEventType::Wheel;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so the factor of
            // -1 gives both settings the same direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.wheel = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            int mx = 0, my = 0;
            // This asks where the mouse is now, which may differ from where it was when the wheel
            // turned if more events are waiting.
            SDL_GetMouseState(&mx, &my);
            ev.position = ToPixels(static_cast<float>(mx), static_cast<float>(my));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int id = PointerIdOf(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) {
                return;
            }
            ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                : e.type == SDL_FINGERUP       ? InputEventType::PointerUp
                                               : InputEventType::PointerMove;
            ev.pointerId = id;
            // SDL gives finger positions as fractions of the window, so they skip ToPixels: 0.5 on
            // a device 1080 wide is 540.
            ev.position = {e.tfinger.x * device->Width(), e.tfinger.y * device->Height()};
            if (e.type == SDL_FINGERUP) {
                // Forgotten only after the id has been copied into the event; the next finger to
                // land may then reuse it.
                fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (!textInput) {
                return;
            }
            ev.type = InputEventType::TextInput;
            ev.text = e.text.text;
            break;
        case SDL_TEXTEDITING:
            if (!textInput) {
                return;
            }
            ev.type = InputEventType::TextEditing;
            ev.text = e.edit.text;
            ev.editStart = e.edit.start;
            ev.editLength = e.edit.length;
            break;
        case SDL_TEXTEDITING_EXT:
            if (!textInput) {
                return;
            }
            ev.type = InputEventType::TextEditing;
            ev.text = e.editExt.text ? e.editExt.text : "";
            ev.editStart = e.editExt.start;
            ev.editLength = e.editExt.length;
            SDL_free(e.editExt.text);
            break;
        case SDL_KEYDOWN:
            ev.type = InputEventType::KeyDown;
            ev.key = KeyOf(e.key.keysym.sym);
            if (ev.key == Key::None) {
                return;
            }
            // Holding back must not close one screen after another, nor a held
            // answer key answer trial after trial.
            if ((ev.key == Key::Back || ev.key == Key::A || ev.key == Key::L) && e.key.repeat) {
                // The other mapped keys still repeat while held, such as Backspace and the arrows.
                return;
            }
            break;
        default: return;
        }
        out.push_back(std::move(ev));
    }
};

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height)
{
    SdlRuntime::EnsureVideo();
    if (DrawsNowhere()) {
        throw NoDisplayException();
    }
    // Long compositions from an input method arrive whole instead of cut to 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // From here on impl owns what has been made, so a throw further down also closes the window.
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!impl->window) {
        throw std::runtime_error(std::string("Could not open the window: ") + SDL_GetError());
    }
    // The -1 lets SDL take the first driver that supports the requested flags; software rendering
    // is tried only when no accelerated one works.
    SDL_Renderer* renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        throw std::runtime_error(std::string("Could not make a renderer for the window: ") + SDL_GetError());
    }
    impl->device = std::make_unique<RenderDevice>(std::make_unique<RenderDevice::Impl>(renderer, nullptr));
    // SDL starts text input by itself on desktops; fields ask for it when they are edited.
    SDL_StopTextInput();
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

std::vector<InputEvent> Window::PollEvents()
{
    std::vector<InputEvent> events;
    SDL_Event e;
    // Dropped events add nothing, so an empty result does not mean the queue was empty.
    while (SDL_PollEvent(&e)) {
        _impl->Translate(e, events);
    }
    return events;
}

int Window::Width() const { return _impl->device->Width(); }

int Window::Height() const { return _impl->device->Height(); }

RenderDevice& Window::Device() { return *_impl->device; }

void Window::StartTextInput()
{
    _impl->textInput = true;
    SDL_StartTextInput();
}

void Window::StopTextInput()
{
    // With the flag cleared, text events still waiting in the queue are dropped by Translate as
    // well.
    _impl->textInput = false;
    SDL_StopTextInput();
}

bool Window::IsTextInputActive() const { return _impl->textInput; }
