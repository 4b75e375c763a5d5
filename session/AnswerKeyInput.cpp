#include "session/AnswerKeyInput.h"

#include "platform/core/InputEvent.h"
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

void AnswerKeyInput::Press(Button* button, int pointerId)
{
    if (!button) {
        return;
    }
    const Vector2 at = button->Transform()->ScreenCenter();
    Send(InputEventType::PointerDown, pointerId, at);
    _releases.push_back({pointerId, at});
}
