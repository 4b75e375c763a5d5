#pragma once

#include <functional>
#include <vector>

#include "platform/core/InputEvent.h"
#include "platform/core/Vector2.h"

class GameObject;

// Routes window input to the interface, as a phone does: a press goes to the
// nearest press handler above the topmost raycast target under the pointer; a click
// is a release over the same handler; a move past DRAG_THRESHOLD hands the gesture
// to the nearest drag handler (a scroll view, a slider), which cancels the click.
// Key presses are recorded for Input::GetKeyDown; text goes to the selected field.
class EventSystem {
public:
    // Window pixels a press must travel before it becomes a drag.
    static constexpr float DRAG_THRESHOLD = 10;

    // Events wait for the next input step of the frame loop.
    static void Enqueue(const InputEvent& event);
    static void Enqueue(const std::vector<InputEvent>& events);
    // Handles one event at once.
    static void ProcessEvent(const InputEvent& event);

    // The object of the topmost raycast target at a window point, or null.
    static GameObject* Raycast(Vector2 point);

    // The object that receives text input, or null.
    static GameObject* Selected();
    static void SetSelected(GameObject* object);
    // Told whether a text field now has the focus, so the window can open or close
    // its text input (and the input method).
    static void SetTextInputSink(std::function<void(bool active)> sink);

    // Puts the input step into the frame loop; enqueuing does so too. Input pumps
    // installed earlier run first, so their events are handled in the same frame.
    static void Install();
};
