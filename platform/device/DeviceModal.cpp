#include "platform/device/DeviceModal.h"

#include "platform/device/DeviceCanvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

DeviceModal::DeviceModal(const std::string& name, std::function<void()> onBack, float backdropAlpha)
{
    _layer = DeviceCanvas::CreateLayer(name, backdropAlpha);
    // A text field of the game must not keep typing behind the view.
    EventSystem::SetSelected(nullptr);
    _keyOwner = Input::AddKeyOwner([layer = _layer, onBack = std::move(onBack)](Key key) {
        // A view whose layer went with the program's end owns nothing any more.
        if (!layer) {
            return false;
        }
        if (key == Key::Back && onBack) {
            onBack();
        }
        return true;
    });
}

DeviceModal::~DeviceModal()
{
    Input::RemoveKeyOwner(_keyOwner);
    if (GameObject* layer = _layer.Get()) {
        GameObject::Destroy(layer);
    }
}
