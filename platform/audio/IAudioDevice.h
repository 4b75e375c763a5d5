#pragma once

// Where the mixer's sound goes: a speaker, or nowhere in headless runs.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // False for the device that plays to no speaker.
    virtual bool IsAudible() const = 0;
    // The process ends next, which closes the device by itself: from now on the mixer
    // is not rendered, and the device's own close is skipped when it goes.
    virtual void LeaveToTheProcessEnd() {}
};
