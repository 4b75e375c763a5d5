#pragma once

#include <memory>

#include "platform/audio/IAudioDevice.h"

class AudioMixer;

// Picks the program's audio device.
class AudioDevices {
public:
    // Headless runs get the silent device, pumped by the frame loop. Otherwise the
    // system's device; when it cannot be opened, one log line and the silent device,
    // since SDL never falls back to a dummy driver by itself.
    static std::unique_ptr<IAudioDevice> Open(AudioMixer& mixer, bool headless);
};
