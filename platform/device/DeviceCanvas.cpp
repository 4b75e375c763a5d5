/*
 * Keeps one shared canvas object in a static handle: Root returns it while it is alive, and
 * otherwise builds a new one and points the handle at it.
 */
#include "platform/device/DeviceCanvas.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Canvas.h"

namespace {
Handle<GameObject>& RootHandle()
{
    static Handle<GameObject> root;
    return root;
}
} // namespace

GameObject* DeviceCanvas::Root()
{
    auto& root = RootHandle();
    if (root && !root->IsDestroyed()) {
        return root.Get();
    }
    GameObject* o = GameObject::Create(NAME);
    o->AddComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
    GameObject::DontDestroyOnLoad(o);
    root = o;
    return o;
}
