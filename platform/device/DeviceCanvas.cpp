#include "platform/device/DeviceCanvas.h"

#include "platform/device/DeviceWidgets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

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

GameObject* DeviceCanvas::CreateLayer(const std::string& name, float backdropAlpha)
{
    GameObject* layer = GameObject::Create(name, Root());
    DeviceWidgets::Stretch(layer);
    auto* backdrop = layer->AddComponent<Image>();
    backdrop->SetColor({0, 0, 0, backdropAlpha});
    return layer;
}
