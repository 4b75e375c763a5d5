#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

// One of the kits' own full-screen views while it is shown: its template built as a
// layer on the kits' canvas, which covers the game, and the keyboard, which it owns.
// Back runs `onBack`; every other key is swallowed. While one is shown the program
// counts as left, as a phone's would under the kit's view. Destroying the modal
// removes all three.
class DeviceModal {
public:
    // A template that cannot be built throws, naming the file, and leaves nothing behind.
    DeviceModal(const std::string& name, const std::string& templatePath, std::function<void()> onBack);
    ~DeviceModal();
    DeviceModal(const DeviceModal&) = delete;
    DeviceModal& operator=(const DeviceModal&) = delete;

    // Null once the layer is gone (a shutdown took it).
    GameObject* Layer() const { return _layer.Get(); }

    // The view's own component, on the template's root; throws when it has none.
    template <typename T>
    T& View() const
    {
        T* view = _layer ? _layer->GetComponent<T>() : nullptr;
        if (!view) {
            throw std::runtime_error("assets/" + _templatePath + ".json: the root has no component of the view");
        }
        return *view;
    }

private:
    std::string _templatePath;
    Handle<GameObject> _layer;
    int _keyOwner = 0;
};
