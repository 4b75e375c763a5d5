#pragma once

// Registers the interface's component types for templates. The program calls it once
// at start-up, before the first template is built.
class UiComponents {
public:
    static void Register();
};
