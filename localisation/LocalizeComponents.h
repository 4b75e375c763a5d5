#pragma once

// Registers the localised text and image components for templates.
class LocalizeComponents {
public:
    static void Register();
};
