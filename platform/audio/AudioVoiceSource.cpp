#include "platform/audio/AudioVoiceSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/audio/AudioMixer.h"

AudioVoiceSource::AudioVoiceSource(AudioMixer& mixer) : mixer_(mixer)
{
    mixer_.Add(this);
}

AudioVoiceSource::AudioVoiceSource() : AudioVoiceSource(AudioMixer::Main()) {}

AudioVoiceSource::~AudioVoiceSource()
{
    mixer_.Remove(this);
}

void AudioVoiceSource::SetVolume(float volume)
{
    std::lock_guard lock(mixer_.mutex_);
    volume_ = AudioMixer::ClampVolume(volume);
}

float AudioVoiceSource::Volume() const
{
    std::lock_guard lock(mixer_.mutex_);
    return volume_;
}

void AudioVoiceSource::SetPitch(float pitch)
{
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        throw std::invalid_argument("audio source: pitch must be positive and finite");
    }
    std::lock_guard lock(mixer_.mutex_);
    pitch_ = pitch;
}

float AudioVoiceSource::Pitch() const
{
    std::lock_guard lock(mixer_.mutex_);
    return pitch_;
}

void AudioVoiceSource::SetClip(std::shared_ptr<const AudioClip> clip)
{
    std::lock_guard lock(mixer_.mutex_);
    clip_.swap(clip);
}

std::shared_ptr<const AudioClip> AudioVoiceSource::Clip() const
{
    std::lock_guard lock(mixer_.mutex_);
    return clip_;
}

void AudioVoiceSource::Play()
{
    std::shared_ptr<const AudioClip> replaced;
    std::lock_guard lock(mixer_.mutex_);
    replaced = std::exchange(main_.clip, clip_);
    main_.position = 0.0;
    main_.active = main_.clip != nullptr;
}

void AudioVoiceSource::PlayOneShot(std::shared_ptr<const AudioClip> clip)
{
    if (!clip) {
        return;
    }
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard lock(mixer_.mutex_);
    Sweep(released);
    oneShots_.push_back(Voice {std::move(clip), 0.0, true});
}

void AudioVoiceSource::Stop()
{
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard lock(mixer_.mutex_);
    main_.active = false;
    for (auto& voice : oneShots_) {
        voice.active = false;
    }
    Sweep(released);
}

bool AudioVoiceSource::IsPlaying() const
{
    std::lock_guard lock(mixer_.mutex_);
    return main_.active || std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.active; });
}

void AudioVoiceSource::Sweep(std::vector<std::shared_ptr<const AudioClip>>& released)
{
    if (!main_.active && main_.clip) {
        released.push_back(std::move(main_.clip));
    }
    for (auto& voice : oneShots_) {
        if (!voice.active) {
            released.push_back(std::move(voice.clip));
        }
    }
    std::erase_if(oneShots_, [](const Voice& v) { return !v.active; });
}

void AudioVoiceSource::MixInto(float* out, int frames, int outputRate, float masterVolume)
{
    const float gain = volume_ * masterVolume;
    const auto step = [&](const Voice& v) { return static_cast<double>(pitch_) * v.clip->SampleRate() / outputRate; };
    if (main_.active) {
        MixVoice(main_, out, frames, step(main_), gain);
    }
    for (auto& voice : oneShots_) {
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
    if (static_cast<std::int64_t>(pos) >= length) {
        voice.active = false;
    }
}
