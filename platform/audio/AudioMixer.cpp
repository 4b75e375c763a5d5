/*
 * Sums the registered sources into the device's buffer and limits the result. Add, Remove,
 * SetMasterVolume and the mixing in Render share one mutex, so the list and the master volume stay
 * fixed within a block. The mixer holds plain pointers and does not own its sources.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/AudioVoiceSource.h"

AudioMixer::AudioMixer(int sampleRate) : _sampleRate(sampleRate)
{
    if (sampleRate <= 0) {
        throw std::invalid_argument("audio mixer: sample rate must be positive");
    }
}

AudioMixer::~AudioMixer() = default;

float AudioMixer::ClampVolume(float volume)
{
    // NaN fails the comparison and ends up silent rather than loud.
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

AudioMixer& AudioMixer::Main()
{
    static AudioMixer* mixer = new AudioMixer();
    return *mixer;
}

void AudioMixer::SetMasterVolume(float volume)
{
    std::lock_guard lock(_mutex);
    _masterVolume = ClampVolume(volume);
}

void AudioMixer::Render(float* out, int frames)
{
    if (frames <= 0) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(frames) * CHANNELS;
    // The buffer must start silent, since the sources mix into what it already holds.
    std::fill(out, out + count, 0.0f);
    {
        std::lock_guard lock(_mutex);
        for (auto* source : _sources) {
            source->MixInto(out, frames, _sampleRate, _masterVolume);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Limited after the sum: two sources at 0.8 add up to 1.6 and come out as 1.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

void AudioMixer::Add(AudioVoiceSource* source)
{
    std::lock_guard lock(_mutex);
    _sources.push_back(source);
}

void AudioMixer::Remove(AudioVoiceSource* source)
{
    std::lock_guard lock(_mutex);
    // Waits for a running mix to finish, so once this returns Render no longer uses the pointer.
    std::erase(_sources, source);
}
