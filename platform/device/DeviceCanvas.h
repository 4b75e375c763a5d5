#pragma once

#include <string>

class GameObject;

// The root canvas of the kits' own views (sheets, prompts, overlays). It survives
// scene loads and draws above everything the game shows: the game's popups stay
// below 30000.
class DeviceCanvas {
public:
    static constexpr int SORTING_ORDER = 32000;
    static constexpr const char* NAME = "DeviceCanvas";

    // Made on first need.
    static GameObject* Root();
    // A full-screen layer for one view, on top of the others, with a dimmed backdrop
    // that takes every touch, so nothing below it can be pressed while it is shown.
    static GameObject* CreateLayer(const std::string& name, float backdropAlpha = 0.5f);
};
