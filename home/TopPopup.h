#pragma once

class GameObject;

// Whether a popup is the newest one open: the one that a Hide would close.
class TopPopup {
public:
    static bool Is(const GameObject* popup);
};
