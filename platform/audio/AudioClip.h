#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A decoded sound: float samples in -1..1, interleaved when there are two channels.
// Clips are immutable once built, so the mixer thread can read them without a lock.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // Decodes a RIFF WAV file of 8- or 16-bit PCM, mono or stereo, at any rate. The
    // clip is named after the file's stem. Throws std::runtime_error naming the file.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path);
    // The same from bytes already read; `source` names them in errors.
    static std::shared_ptr<const AudioClip> DecodeWav(
        std::string_view bytes, std::string name, const std::string& source);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::int64_t Frames() const { return static_cast<std::int64_t>(_samples.size()) / _channels; }
    double Length() const { return static_cast<double>(Frames()) / _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
};
