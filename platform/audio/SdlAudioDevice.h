#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/IAudioDevice.h"

class AudioMixer;

// The system's audio output. Its callback thread renders the mixer straight into
// the device buffer.
class SdlAudioDevice : public IAudioDevice {
public:
    // Starts SDL's audio the first time. Throws std::runtime_error with SDL's reason
    // when there is no device to open.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer);
    ~SdlAudioDevice() override;

    bool IsAudible() const override { return true; }
    void LeaveToTheProcessEnd() override;

    // About 11.6 ms at 44.1 kHz: a letter started in a frame reaches the buffer within
    // that time, so it is heard with its lit cell.
    static constexpr int BUFFER_FRAMES = 512;

private:
    explicit SdlAudioDevice(std::uint32_t device) : _device(device) {}

    std::uint32_t _device;
    bool _leftToTheProcessEnd = false;
};
