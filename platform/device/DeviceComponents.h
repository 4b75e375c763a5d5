#pragma once

// Registers the template component types of the device kits.
class DeviceComponents {
public:
    static void Register();
};
