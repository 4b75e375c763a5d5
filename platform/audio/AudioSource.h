#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoiceSource.h"
#include "platform/scene/Component.h"

// The engine-style audio source on an object: a voice source of the main mixer that
// lives and goes with its object.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip() const { return _voice.Clip(); }
    void SetClip(std::shared_ptr<const AudioClip> clip) { _voice.SetClip(std::move(clip)); }

    float volume() const { return _voice.Volume(); }
    void SetVolume(float volume) { _voice.SetVolume(volume); }
    float pitch() const { return _voice.Pitch(); }
    void SetPitch(float pitch) { _voice.SetPitch(pitch); }

    bool playOnAwake = false;

    void Play() { _voice.Play(); }
    void PlayOneShot(std::shared_ptr<const AudioClip> clip) { _voice.PlayOneShot(std::move(clip)); }
    void Stop() { _voice.Stop(); }
    bool isPlaying() const { return _voice.IsPlaying(); }

protected:
    void Awake() override;
    // A destroyed object falls silent at once.
    void OnDestroy() override { _voice.Stop(); }

private:
    AudioVoiceSource _voice;
};
