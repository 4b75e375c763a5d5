#pragma once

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
};
