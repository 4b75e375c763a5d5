/*
 * Turns simulated input into InputEvent values and puts them on the EventSystem queue, and finds
 * the object and window point that a simulated press should aim at. A caller resolves a path
 * first, takes the centre and scale from the object it gets back, and then sends pointer events at
 * points worked out from them.
 */
#include "app/InputDriver.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace {
void Pointer(InputEventType type, Vector2 at)
{
    InputEvent e;
    e.type = type;
    e.position = at;
    EventSystem::Enqueue(e);
}
} // namespace

GameObject* InputDriver::Resolve(const std::string& path, std::string& error)
{
    GameObject* o = SceneManager::Find(path);
    if (!o) {
        error = "no object at " + path;
        return nullptr;
    }
    // Being found is not enough, since a press must not aim at an object that is not shown.
    if (!o->ActiveInHierarchy()) {
        error = path + " is not active";
        return nullptr;
    }
    return o;
}

Vector2 InputDriver::CentreOf(const GameObject& object) { return object.Transform()->ScreenCenter(); }

float InputDriver::ScaleOf(const GameObject& object)
{
    auto* canvas = object.GetComponentInParent<Canvas>();
    // With no canvas above the object one unit counts as one pixel, so callers can multiply
    // without a test.
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

void InputDriver::PointerDown(Vector2 at) { Pointer(InputEventType::PointerDown, at); }
void InputDriver::PointerMove(Vector2 at) { Pointer(InputEventType::PointerMove, at); }
void InputDriver::PointerUp(Vector2 at) { Pointer(InputEventType::PointerUp, at); }

void InputDriver::Back() { Press(Key::Back); }

void InputDriver::Press(Key key)
{
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = key;
    EventSystem::Enqueue(e);
}

void InputDriver::Pause()
{
    InputEvent e;
    e.type = InputEventType::Paused;
    EventSystem::Enqueue(e);
}

void InputDriver::Resume()
{
    InputEvent e;
    e.type = InputEventType::Resumed;
    EventSystem::Enqueue(e);
}

void InputDriver::Type(const std::string& text)
{
    InputEvent e;
    e.type = InputEventType::TextInput;
    e.text = text;
    EventSystem::Enqueue(e);
}
