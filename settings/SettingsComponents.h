#pragma once

// Puts the settings popup's components and its controls into the template registry.
class SettingsComponents {
public:
    static void Register();
};
