#pragma once

// Registers the online components for templates; called once at start-up.
class OnlineComponents {
public:
    static void Register();
};
