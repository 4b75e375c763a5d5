#pragma once

// The home screen's template components.
class HomeComponents {
public:
    static void Register();
};
