#pragma once

// Where the mixer's sound goes: a speaker, or nowhere in headless runs.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // False for the device that plays to no speaker.
    virtual bool IsAudible() const = 0;
};
