#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// Clips made in code, whose shape makes a mixing fault visible.
namespace SynthClips {

inline std::shared_ptr<const AudioClip> Constant(float value, int frames, int rate = 44100)
{
    return std::make_shared<const AudioClip>("Constant", rate, 1, std::vector<float>(frames, value));
}

// value(i) = i * slope: the frame a voice reads shows in every output sample.
inline std::shared_ptr<const AudioClip> Ramp(int frames, float slope = 1e-4f, int rate = 44100)
{
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) {
        s[i] = static_cast<float>(i) * slope;
    }
    return std::make_shared<const AudioClip>("Ramp", rate, 1, std::move(s));
}

inline std::shared_ptr<const AudioClip> Sine(double hz, int frames, int rate = 44100, float amplitude = 0.5f)
{
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) {
        // A small phase offset keeps samples off zero, so crossings count cleanly.
        s[i] = amplitude * static_cast<float>(std::cos(2 * std::numbers::pi * hz * i / rate + 0.1));
    }
    return std::make_shared<const AudioClip>("Sine", rate, 1, std::move(s));
}

inline std::shared_ptr<const AudioClip> Samples(std::vector<float> samples, int channels = 1, int rate = 44100)
{
    return std::make_shared<const AudioClip>("Samples", rate, channels, std::move(samples));
}

} // namespace SynthClips
