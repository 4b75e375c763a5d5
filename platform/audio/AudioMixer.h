#pragma once

#include <mutex>
#include <vector>

class AudioVoiceSource;

// Mixes every live source into one buffer of interleaved stereo float samples (left,
// right) at a fixed rate. Render runs on the audio device's thread; sources change
// on the main thread. One mutex guards both sides, and the main thread holds it only
// for pointer swaps, so the audio thread never waits long and never allocates.
class AudioMixer {
public:
    static constexpr int CHANNELS = 2;
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    explicit AudioMixer(int sampleRate = DEFAULT_SAMPLE_RATE);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    // Sources must be gone before their mixer.
    ~AudioMixer();

    // The mixer the program's audio device plays. It is never destroyed, so sources
    // held by static objects stay valid to the end.
    static AudioMixer& Main();

    int SampleRate() const { return _sampleRate; }

    // Scales every source; 0 to 1.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    // Writes `frames` stereo frames to `out` (2 * frames floats), clamped to -1..1,
    // and moves every playing voice on by that much.
    void Render(float* out, int frames);

private:
    friend class AudioVoiceSource;

    // 0..1, with NaN as silence.
    static float ClampVolume(float volume);
    void Add(AudioVoiceSource* source);
    void Remove(AudioVoiceSource* source);

    const int _sampleRate;
    mutable std::mutex _mutex;
    std::vector<AudioVoiceSource*> _sources;
    float _masterVolume = 1.0f;
};
