#include "session/AnswerKeyInput.h"

#include "platform/core/InputEvent.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace {

// Pointers of their own, far from the mouse (0) and the touches (from 1), so a key
// never ends a gesture of the mouse.
constexpr int POSITION_KEY_POINTER = 1001;
constexpr int SOUND_KEY_POINTER = 1002;

void Send(InputEventType type, int pointerId, Vector2 at)
{
    InputEvent e;
    e.type = type;
    e.pointerId = pointerId;
    e.position = at;
    EventSystem::Enqueue(e);
}

} // namespace

void AnswerKeyInput::ReleaseAll()
{
    for (const auto& release : _releases) {
        Send(InputEventType::PointerUp, release.pointerId, release.at);
    }
    _releases.clear();
}

void AnswerKeyInput::Update()
{
    ReleaseAll();
    if (Input::GetKeyDown(Key::A)) {
        Press(positionBtn.Get(), POSITION_KEY_POINTER);
    }
    if (Input::GetKeyDown(Key::L)) {
        Press(soundBtn.Get(), SOUND_KEY_POINTER);
    }
}

bool AnswerKeyInput::TakesAnswers(const Button& button)
{
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) {
        return false;
    }
    // Whatever covers the button (a popup, the loading overlay, a kit's view) keeps
    // the key from it.
    for (const ::GameObject* o = EventSystem::Raycast(button.Transform()->ScreenCenter()); o; o = o->Parent()) {
        if (o == button.GameObject()) {
            return true;
        }
    }
    return false;
}

void AnswerKeyInput::Press(Button* button, int pointerId)
{
    if (!button || !TakesAnswers(*button)) {
        return;
    }
    const Vector2 at = button->Transform()->ScreenCenter();
    // Pressed now, while the button is known to be there: a press left in the queue
    // would land on whatever the next frame shows at that place.
    InputEvent down;
    down.type = InputEventType::PointerDown;
    down.pointerId = pointerId;
    down.position = at;
    EventSystem::ProcessEvent(down);
    _releases.push_back({pointerId, at});
}

void AnswerKeyInput::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, positionBtn, soundBtn); }
