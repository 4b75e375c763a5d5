/*
 * Keeps the frame's key presses and the keyboard owners in function-local statics, created on
 * first use. BeginFrame has to run before the frame's presses are recorded, since it empties the
 * set.
 */
#include "platform/ui/Input.h"

#include <map>
#include <set>

namespace {
std::set<Key>& Down()
{
    static std::set<Key> keys;
    return keys;
}

std::map<int, Input::KeyOwner>& Owners()
{
    static std::map<int, Input::KeyOwner> owners;
    return owners;
}

int& NextOwner()
{
    static int next = 1;
    return next;
}
} // namespace

bool Input::GetKeyDown(Key key) { return Down().count(key) > 0; }
void Input::BeginFrame() { Down().clear(); }
void Input::RecordKeyDown(Key key) { Down().insert(key); }

int Input::AddKeyOwner(KeyOwner owner)
{
    const int id = NextOwner()++;
    Owners().emplace(id, std::move(owner));
    return id;
}

void Input::RemoveKeyOwner(int id) { Owners().erase(id); }

bool Input::OfferToOwner(Key key)
{
    // The map is sorted by id and ids count upwards, so its last entry is the newest owner.
    auto& owners = Owners();
    if (owners.empty()) {
        return false;
    }
    // A copy: the owner may let go of the keyboard while it handles the key.
    auto owner = owners.rbegin()->second;
    return owner(key);
}
