#pragma once

// Something on screen that can play its entrance.
class IAnimation {
public:
    virtual ~IAnimation() = default;
    virtual void ShowAnimation() = 0;
};
