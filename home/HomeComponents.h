#pragma once

// Registers the home screens' components for templates; called once at start-up.
class HomeComponents {
public:
    static void Register();
};
