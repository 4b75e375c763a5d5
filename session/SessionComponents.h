#pragma once

// Puts the game screens' components into the template registry.
class SessionComponents {
public:
    static void Register();
};
