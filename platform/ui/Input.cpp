#include "platform/ui/Input.h"

#include <set>

namespace {
std::set<Key>& Down()
{
    static std::set<Key> keys;
    return keys;
}
} // namespace

bool Input::GetKeyDown(Key key) { return Down().count(key) > 0; }
void Input::ConsumeKeyDown(Key key) { Down().erase(key); }
void Input::BeginFrame() { Down().clear(); }
void Input::RecordKeyDown(Key key) { Down().insert(key); }
