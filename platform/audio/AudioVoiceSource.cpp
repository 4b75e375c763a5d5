/*
 * Keeps one source's settings and voices, and mixes those voices into the output buffer. The
 * public methods take the mixer's lock, and MixInto runs under that same lock, so volume, pitch
 * and voices do not change halfway through a buffer. Mixing marks a voice as ended, and
 * PlayOneShot and Stop later sweep such voices out on the calling thread. A source adds itself to
 * its mixer when built and removes itself when destroyed, so the mixer must outlive it.
 */
#include "platform/audio/AudioVoiceSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/audio/AudioMixer.h"

AudioVoiceSource::AudioVoiceSource(AudioMixer& mixer) : _mixer(mixer) { _mixer.Add(this); }

AudioVoiceSource::AudioVoiceSource() : AudioVoiceSource(AudioMixer::Main()) {}

AudioVoiceSource::~AudioVoiceSource() { _mixer.Remove(this); }

void AudioVoiceSource::SetVolume(float volume)
{
    std::lock_guard lock(_mixer._mutex);
    _volume = AudioMixer::ClampVolume(volume);
}

float AudioVoiceSource::Volume() const
{
    std::lock_guard lock(_mixer._mutex);
    return _volume;
}

void AudioVoiceSource::SetPitch(float pitch)
{
    // Written as a negation so that NaN, which fails the comparison, is refused too. A pitch of 0
    // would make the step 0 and the voice would never end.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        throw std::invalid_argument("audio source: pitch must be positive and finite");
    }
    std::lock_guard lock(_mixer._mutex);
    _pitch = pitch;
}

float AudioVoiceSource::Pitch() const
{
    std::lock_guard lock(_mixer._mutex);
    return _pitch;
}

void AudioVoiceSource::SetClip(std::shared_ptr<const AudioClip> clip)
{
    std::lock_guard lock(_mixer._mutex);
    // The old clip ends up in the parameter, which outlives the lock, so a last reference is freed
    // after unlocking.
    _clip.swap(clip);
}

std::shared_ptr<const AudioClip> AudioVoiceSource::Clip() const
{
    std::lock_guard lock(_mixer._mutex);
    return _clip;
}

void AudioVoiceSource::Play()
{
    // Declared before the lock so that it is destroyed after it, and the replaced clip is let go
    // without holding up the audio thread.
    std::shared_ptr<const AudioClip> replaced;
    std::lock_guard lock(_mixer._mutex);
    replaced = std::exchange(_main.clip, _clip);
    _main.position = 0.0;
    _main.active = _main.clip != nullptr;
}

void AudioVoiceSource::PlayOneShot(std::shared_ptr<const AudioClip> clip)
{
    if (!clip) {
        return;
    }
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard lock(_mixer._mutex);
    // Clearing out ended one-shots here keeps the list from growing with each sound played.
    Sweep(released);
    _oneShots.push_back(Voice{std::move(clip), 0.0, true});
}

void AudioVoiceSource::Stop()
{
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard lock(_mixer._mutex);
    _main.active = false;
    for (auto& voice : _oneShots) {
        voice.active = false;
    }
    Sweep(released);
}

bool AudioVoiceSource::IsPlaying() const
{
    std::lock_guard lock(_mixer._mutex);
    return _main.active || std::any_of(_oneShots.begin(), _oneShots.end(), [](const Voice& v) { return v.active; });
}

void AudioVoiceSource::Sweep(std::vector<std::shared_ptr<const AudioClip>>& released)
{
    if (!_main.active && _main.clip) {
        released.push_back(std::move(_main.clip));
    }
    for (auto& voice : _oneShots) {
        if (!voice.active) {
            // With the clip moved out, the erase below destroys only empty pointers and frees no
            // samples under the lock.
            released.push_back(std::move(voice.clip));
        }
    }
    std::erase_if(_oneShots, [](const Voice& v) { return !v.active; });
}

void AudioVoiceSource::MixInto(float* out, int frames, int outputRate, float masterVolume)
{
    const float gain = _volume * masterVolume;
    // Clip frames to advance per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output
    // gives 2 * 22050 / 44100 = 1.
    const auto step = [&](const Voice& v) { return static_cast<double>(_pitch) * v.clip->SampleRate() / outputRate; };
    if (_main.active) {
        MixVoice(_main, out, frames, step(_main), gain);
    }
    for (auto& voice : _oneShots) {
        if (voice.active) {
            MixVoice(voice, out, frames, step(voice), gain);
        }
    }
}

void AudioVoiceSource::MixVoice(Voice& voice, float* out, int frames, double step, float gain)
{
    const AudioClip& clip = *voice.clip;
    const float* s = clip.Samples().data();
    const std::int64_t length = clip.Frames();
    const bool stereo = clip.Channels() == 2;
    double pos = voice.position;
    for (int f = 0; f < frames; ++f) {
        const auto i = static_cast<std::int64_t>(pos);
        if (i >= length) {
            voice.active = false;
            break;
        }
        // At position 2.25 this is 0.25, and the output is frame 2 plus a quarter of the way to
        // frame 3.
        const auto frac = static_cast<float>(pos - static_cast<double>(i));
        // Past the last frame the clip is silence, so the final step fades to zero.
        const bool last = i + 1 >= length;
        if (stereo) {
            const float l0 = s[2 * i], r0 = s[2 * i + 1];
            const float l1 = last ? 0.0f : s[2 * i + 2], r1 = last ? 0.0f : s[2 * i + 3];
            out[2 * f] += (l0 + (l1 - l0) * frac) * gain;
            out[2 * f + 1] += (r0 + (r1 - r0) * frac) * gain;
        } else {
            const float a = s[i], b = last ? 0.0f : s[i + 1];
            const float v = (a + (b - a) * frac) * gain;
            out[2 * f] += v;
            out[2 * f + 1] += v;
        }
        pos += step;
    }
    voice.position = pos;
    // Catches a clip that runs out exactly at the end of the buffer, so IsPlaying turns false now
    // and not one buffer later.
    if (static_cast<std::int64_t>(pos) >= length) {
        voice.active = false;
    }
}
