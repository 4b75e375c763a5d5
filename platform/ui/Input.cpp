#include "platform/ui/Input.h"

#include <set>

namespace {
std::set<Key>& Down()
{
    static std::set<Key> keys;
    return keys;
}

std::function<void(Key)>& Grab()
{
    static std::function<void(Key)> grab;
    return grab;
}
} // namespace

bool Input::GetKeyDown(Key key) { return Down().count(key) > 0; }
void Input::BeginFrame() { Down().clear(); }
void Input::RecordKeyDown(Key key) { Down().insert(key); }

void Input::SetKeyGrab(std::function<void(Key)> grab) { Grab() = std::move(grab); }
bool Input::HasKeyGrab() { return static_cast<bool>(Grab()); }

bool Input::OfferToGrab(Key key)
{
    if (!Grab()) {
        return false;
    }
    auto grab = Grab(); // the grab may clear itself
    grab(key);
    return true;
}
