#pragma once

#include <string>

#include "platform/core/Key.h"
#include "platform/core/Vector2.h"

class GameObject;

// Synthesised input for scripts and whole-app tests. Everything goes through the
// event queue and the same hit test as the window's input, so a tap on an object
// that something else covers lands on that something else.
class InputDriver {
public:
    // The active object at a path from the scene root, or null with the reason.
    static GameObject* Resolve(const std::string& path, std::string& error);
    // The window point at the centre of the object's rectangle.
    static Vector2 CentreOf(const GameObject& object);
    // Window pixels per reference unit of the object's canvas.
    static float ScaleOf(const GameObject& object);

    static void PointerDown(Vector2 at);
    static void PointerMove(Vector2 at);
    static void PointerUp(Vector2 at);
    static void Back();
    static void Press(Key key);
    // The application leaving the foreground, and coming back to it.
    static void Pause();
    static void Resume();
    static void Type(const std::string& text);
};
