#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/IAudioDevice.h"

class AudioMixer;

// Renders the mixer to no speaker, when pumped, so voices still run their course
// (and end) in headless runs, and tests can read what would be heard.
class NullAudioDevice : public IAudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer);
    ~NullAudioDevice() override;

    bool IsAudible() const override { return false; }

    // The next `frames` stereo frames, interleaved.
    std::vector<float> RenderFrames(int frames);
    // Renders and drops as many frames as `seconds` of sound, carrying the fraction
    // of a frame over, so frames of 1/60 s add up to the exact rate.
    void Pump(double seconds);
    // From now on each frame pumps the time since the one before.
    void AttachToFrameLoop();

private:
    AudioMixer& _mixer;
    double _pendingFrames = 0.0;
    std::vector<float> _scratch;
    int _hook = 0;
};
