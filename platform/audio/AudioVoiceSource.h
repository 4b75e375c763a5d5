#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

class AudioMixer;

// One audio source: a main clip that Play restarts, and any number of one-shots
// laid over it. Volume and pitch belong to the source, so a pitch change also
// bends every voice still sounding on it. Main thread only; the mixer reads it on
// the audio thread under its lock.
class AudioVoiceSource {
public:
    explicit AudioVoiceSource(AudioMixer& mixer);
    AudioVoiceSource();
    AudioVoiceSource(const AudioVoiceSource&) = delete;
    AudioVoiceSource& operator=(const AudioVoiceSource&) = delete;
    ~AudioVoiceSource();

    // Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const;

    // The playback rate: 2 sounds an octave up and lasts half as long. Throws
    // std::invalid_argument unless positive and finite.
    void SetPitch(float pitch);
    float Pitch() const;

    // The clip Play starts; setting it does not change what is sounding.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip() const;

    // Starts the clip from its beginning, cutting off the main clip if it still
    // sounds. Without a clip, the main clip just stops. One-shots play on.
    void Play();
    // Plays `clip` once on top of whatever sounds; nothing for no clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip);
    // Silences the main clip and every one-shot.
    void Stop();
    // True while the main clip or any one-shot still sounds.
    bool IsPlaying() const;

private:
    friend class AudioMixer;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // in the clip's frames
        bool active = false;
    };

    // Audio thread, under the mixer's lock. Only flags voices as done: releasing a
    // clip there could free it on the audio thread.
    void MixInto(float* out, int frames, int outputRate, float masterVolume);
    static void MixVoice(Voice& voice, float* out, int frames, double step, float gain);
    // Moves the clips of finished one-shots to `released`, so they are freed after
    // the lock is let go.
    void Sweep(std::vector<std::shared_ptr<const AudioClip>>& released);

    AudioMixer& _mixer;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    std::shared_ptr<const AudioClip> _clip;
    Voice _main;
    std::vector<Voice> _oneShots;
};
