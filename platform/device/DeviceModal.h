#pragma once

#include <functional>
#include <string>

#include "platform/scene/Handle.h"

class GameObject;

// One of the kits' own full-screen views while it is shown: its layer on the kits'
// canvas, which covers the game, and the keyboard, which it owns. Back runs `onBack`;
// every other key is swallowed. While one is shown the program counts as left, as a
// phone's would under the kit's view. Destroying the modal removes all three.
class DeviceModal {
public:
    DeviceModal(const std::string& name, std::function<void()> onBack, float backdropAlpha = 0.5f);
    ~DeviceModal();
    DeviceModal(const DeviceModal&) = delete;
    DeviceModal& operator=(const DeviceModal&) = delete;

    // Null once the layer is gone (a shutdown took it).
    GameObject* Layer() const { return _layer.Get(); }

private:
    Handle<GameObject> _layer;
    int _keyOwner = 0;
};
