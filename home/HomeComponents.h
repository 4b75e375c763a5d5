#pragma once

// Registers home's components for templates; called once at start-up.
class HomeComponents {
public:
    static void Register();
};
