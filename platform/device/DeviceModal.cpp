#include "platform/device/DeviceModal.h"

#include "platform/device/DeviceCanvas.h"
#include "platform/scene/Application.h"
#include "platform/scene/Templates.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace {

int& Shown()
{
    static int shown = 0;
    return shown;
}

} // namespace

DeviceModal::DeviceModal(const std::string& name, const std::string& templatePath, std::function<void()> onBack)
    : _templatePath(templatePath)
{
    // First, so that a template that fails leaves the game as it was.
    GameObject* layer = Templates::Instantiate(templatePath, DeviceCanvas::Root());
    layer->SetName(name);
    _layer = layer;
    // On a phone the game goes to the background under the kit's view.
    if (++Shown() == 1) {
        Application::SetCovered(true);
    }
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
    GameObject* layer = _layer.Get();
    if (layer) {
        GameObject::Destroy(layer);
    }
    // At the program's end the layer has gone with everything that would hear it.
    if (--Shown() == 0 && layer) {
        Application::SetCovered(false);
    }
}
