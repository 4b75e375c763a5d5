/*
 * Turns queued window events into calls on interface components. The hook added by Install empties
 * the queue once per input step and passes each event to ProcessEvent, which serves pointers,
 * text, keys and window changes. A press creates a record per pointer id holding its press and
 * drag targets; moves update that record and the release consumes it. Targets come from a raycast
 * followed by a climb through the parents, and text goes to the selected object.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>
#include <map>

#include "platform/core/FrameLoop.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/IScrollHandler.h"
#include "platform/ui/ITextInputHandler.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTree.h"

namespace {

struct EventState {
    bool installed = false;
    std::vector<InputEvent> queue;
    // Holds only pointers that are down: PointerDown makes the entry and PointerUp removes it.
    // References into a map survive changes to other entries, so one pointer's record stays put
    // while others come and go.
    std::map<int, PointerEventData> pointers;
    Handle<GameObject> selected;
    std::function<void(bool)> textSink;
};

EventState& S()
{
    static EventState state;
    return state;
}

// Climbs from the start object to the first one with an active, enabled component of type I. It
// returns the object, not the component, so Execute can then reach every such component on it. A
// null start gives null.
template <typename I>
GameObject* FindHandler(GameObject* start)
{
    for (GameObject* o = start; o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (dynamic_cast<I*>(c) && c->IsActiveAndEnabled()) {
                return o;
            }
        }
    }
    return nullptr;
}

// Every enabled handler of the kind on the object hears the event.
template <typename I, typename F>
void Execute(GameObject* target, F&& call)
{
    if (!target || !target->ActiveInHierarchy()) {
        return;
    }
    // Collected before any call is made, because a handler may add, remove or destroy components
    // while the event is being delivered.
    std::vector<Handle<Component>> handlers;
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->ComponentAt(i);
        if (dynamic_cast<I*>(c) && c->IsActiveAndEnabled()) {
            handlers.emplace_back(c);
        }
    }
    for (auto& h : handlers) {
        // Asked again here, since an earlier handler may have destroyed or disabled this one.
        if (h && h->IsActiveAndEnabled()) {
            call(*dynamic_cast<I*>(h.Get()));
        }
    }
}

// Each match overwrites the last, so the final graphic visited wins. This gives the topmost one
// only as long as the walk goes in drawing order, back to front. The alpha argument is ignored, so
// a faded graphic can still be hit if the walk visits it.
class RaycastVisitor : public UiTree::Visitor {
public:
    explicit RaycastVisitor(Vector2 point) : _point(point) {}
    bool ForRaycasts() const override { return true; }
    void Visit(Graphic& graphic, float, const std::optional<RectF>& clip) override
    {
        if (graphic.RaycastTarget() && (!clip || clip->Contains(_point)) && graphic.Raycast(_point)) {
            hit = graphic.GameObject();
        }
    }
    GameObject* hit = nullptr;

private:
    Vector2 _point;
};

void PointerMove(PointerEventData& data, Vector2 position)
{
    data.delta = position - data.position;
    data.position = position;
    GameObject* drag = data.pointerDrag.Get();
    if (drag && !data.dragging) {
        const Vector2 d = position - data.pressPosition;
        // Measured from the press point, not from the last move, so slow drags add up. From (100,
        // 100) to (106, 108) the distance is exactly 10, which is enough. The same call then goes
        // on to send the first OnDrag.
        if (std::hypot(d.x, d.y) >= EventSystem::DRAG_THRESHOLD) {
            data.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // The drag takes over the gesture: whatever was pressed lets go without a click.
            if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                // Forgotten so that PointerUp does not send this object a second release.
                data.pointerPress.Reset();
            }
            // Also cleared when one object handles both press and drag. That object stays pressed
            // and hears OnPointerUp at the real release, but gets no click.
            data.eligibleForClick = false;
        }
    }
    if (data.dragging) {
        // Looked up again, because the begin-drag or release handlers may have destroyed the
        // object.
        if (GameObject* target = data.pointerDrag.Get()) {
            Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
        }
    }
}

// A pointer that never reported its release (the window lost it) lets go without a click.
void Cancel(PointerEventData& data)
{
    if (GameObject* press = data.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    if (data.dragging) {
        if (GameObject* drag = data.pointerDrag.Get()) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
}

void PointerDown(int id, Vector2 position)
{
    auto& s = S();
    if (auto it = s.pointers.find(id); it != s.pointers.end()) {
        // Copied and erased before the handlers run, so they act on a record that is no longer in
        // the map.
        PointerEventData stale = it->second;
        s.pointers.erase(it);
        Cancel(stale);
    }
    PointerEventData& data = s.pointers[id];
    data = PointerEventData{};
    data.pointerId = id;
    data.position = position;
    data.pressPosition = position;
    data.eligibleForClick = true;
    GameObject* hit = EventSystem::Raycast(position);
    data.pointerCurrentRaycast = hit;

    // Pressing anywhere outside a text field finds null here, which takes the focus away from the
    // current field.
    GameObject* field = FindHandler<ITextInputHandler>(hit);
    if (field != EventSystem::Selected()) {
        EventSystem::SetSelected(field);
    }
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // An object that handles only clicks is still remembered as pressed, otherwise the release
        // would have nothing to match and no click would follow.
        press = FindHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;
    // The drag target is fixed at the press, so a drag stays with it even after the pointer has
    // left it.
    data.pointerDrag = FindHandler<IDragHandler>(hit);
}

void PointerUp(int id, Vector2 position)
{
    auto& s = S();
    auto it = s.pointers.find(id);
    if (it == s.pointers.end()) {
        return;
    }
    // Taken out of the map first, so the pointer already counts as released while its handlers
    // run.
    PointerEventData data = it->second;
    s.pointers.erase(it);
    // The release position may lie beyond the last reported move. Handling it as a move lets a
    // jump past the threshold become a drag instead of a click.
    PointerMove(data, position);
    GameObject* hit = EventSystem::Raycast(position);
    data.pointerCurrentRaycast = hit;
    // Read after the move above, which may have reset it by starting a drag.
    GameObject* press = data.pointerPress.Get();
    if (press) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    // A click needs the nearest click handler under the release to be the pressed object itself.
    // Releasing over a child without a click handler of its own still climbs to it. If the press
    // went to an object below the click handler, the two differ and no click is sent.
    if (press && data.eligibleForClick && press == FindHandler<IPointerClickHandler>(hit)) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        if (GameObject* drag = data.pointerDrag.Get()) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
}

// Goes to the selected object alone, without climbing to its parents. With nothing selected,
// Execute drops the event.
template <typename F>
void ToSelected(F&& call)
{
    Execute<ITextInputHandler>(S().selected.Get(), call);
}

} // namespace

void EventSystem::Install()
{
    auto& s = S();
    if (s.installed) {
        return;
    }
    s.installed = true;
    FrameLoop::AddHook(FramePhase::Input, [] {
        Input::BeginFrame();
        // Moved out before handling, so events that handlers enqueue wait for the next input step
        // and do not grow the vector being walked.
        auto events = std::move(S().queue);
        S().queue.clear();
        for (const auto& e : events) {
            ProcessEvent(e);
        }
    });
}

void EventSystem::Enqueue(const InputEvent& event)
{
    Install();
    S().queue.push_back(event);
}

void EventSystem::Enqueue(const std::vector<InputEvent>& events)
{
    for (const auto& e : events) {
        Enqueue(e);
    }
}

void EventSystem::ProcessEvent(const InputEvent& e)
{
    auto& s = S();
    switch (e.type) {
    case InputEventType::PointerDown: PointerDown(e.pointerId, e.position); break;
    case InputEventType::PointerMove:
        // Moves of a pointer that is not down are ignored, so hovering reaches no handler. Using
        // find avoids creating a record for it.
        if (auto it = s.pointers.find(e.pointerId); it != s.pointers.end()) {
            PointerMove(it->second, e.position);
        }
        break;
    case InputEventType::PointerUp: PointerUp(e.pointerId, e.position); break;
    case InputEventType::Wheel: {
        // A temporary record: scrolling needs no press and leaves any pressed pointer's state
        // alone.
        PointerEventData data;
        data.pointerId = e.pointerId;
        data.position = e.position;
        GameObject* hit = Raycast(e.position);
        data.pointerCurrentRaycast = hit;
        Execute<IScrollHandler>(
            FindHandler<IScrollHandler>(hit), [&](IScrollHandler& h) { h.OnScroll(data, e.wheel); });
        break;
    }
    case InputEventType::TextInput: ToSelected([&](ITextInputHandler& h) { h.OnTextInput(e.text); }); break;
    case InputEventType::TextEditing:
        ToSelected([&](ITextInputHandler& h) { h.OnTextEditing(e.text, e.editStart, e.editLength); });
        break;
    case InputEventType::KeyDown:
        // A key taken by the owner is neither recorded nor passed to the text field.
        if (Input::OfferToOwner(e.key)) {
            break;
        }
        Input::RecordKeyDown(e.key);
        // Back is recorded like other keys but is kept from the selected field.
        if (e.key != Key::Back) {
            ToSelected([&](ITextInputHandler& h) { h.OnKey(e.key); });
        }
        break;
    case InputEventType::Resized: Screen::SetSize(e.width, e.height); break;
    case InputEventType::Paused: Application::SetPaused(true); break;
    case InputEventType::Resumed: Application::SetPaused(false); break;
    case InputEventType::Quit: Application::Quit(); break;
    }
}

GameObject* EventSystem::Raycast(Vector2 point)
{
    RaycastVisitor visitor(point);
    UiTree::Walk(visitor);
    return visitor.hit;
}

GameObject* EventSystem::Selected() { return S().selected.Get(); }

void EventSystem::SetSelected(GameObject* object)
{
    auto& s = S();
    GameObject* old = s.selected.Get();
    if (old == object) {
        return;
    }
    // Stored before OnDeselect is sent, so a handler that asks for the selection already sees the
    // new one.
    s.selected = object;
    if (old) {
        Execute<ITextInputHandler>(old, [](ITextInputHandler& h) { h.OnDeselect(); });
    }
    if (s.textSink) {
        // True only when the object itself has an active text handler; one on a parent does not
        // count.
        s.textSink(object && FindHandler<ITextInputHandler>(object) == object);
    }
}

// There is one sink, so a new one replaces the old. It is first told at the next change of
// selection, not here.
void EventSystem::SetTextInputSink(std::function<void(bool active)> sink) { S().textSink = std::move(sink); }
