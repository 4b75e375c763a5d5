/*
 * Turns WAV bytes into float samples and wraps them in a clip that cannot change. LoadWav reads
 * the file and hands its bytes to DecodeWav, which walks the chunks, has ParseFormat check the
 * format and converts the samples once both the format and the data are known. Malformed input
 * ends in an exception that names the source, so no half-built clip gets out.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/core/Resources.h"

namespace {

// Little-endian, whatever the host's byte order. The bytes are read as unsigned so that values
// from 128 up do not sign-extend: 0x44, 0xAC gives 0xAC44, or 44100.
std::uint16_t ReadU16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ReadU32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would not
    // fit after moving 24 bits.
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

Format ParseFormat(std::string_view chunk, const std::string& fail)
{
    // The fields read below end at byte 16, so a shorter chunk would be read past its end.
    if (chunk.size() < 16) {
        throw std::runtime_error(fail + "fmt chunk is too short");
    }
    std::uint16_t tag = ReadU16(chunk.data());
    if (tag == FORMAT_EXTENSIBLE) {
        // The real format sits in the first two bytes of the sub-format GUID.
        if (chunk.size() < 26) {
            throw std::runtime_error(fail + "extensible fmt chunk is too short");
        }
        tag = ReadU16(chunk.data() + 24);
    }
    if (tag != FORMAT_PCM) {
        throw std::runtime_error(fail + "not PCM (format " + std::to_string(tag) + ")");
    }
    Format f;
    f.channels = ReadU16(chunk.data() + 2);
    // A rate of 2^31 or more turns negative in this cast and is refused by the check for a
    // positive rate.
    f.sampleRate = static_cast<int>(ReadU32(chunk.data() + 4));
    const int blockAlign = ReadU16(chunk.data() + 12);
    f.bitsPerSample = ReadU16(chunk.data() + 14);
    if (f.channels != 1 && f.channels != 2) {
        throw std::runtime_error(fail + std::to_string(f.channels) + " channels (only mono and stereo)");
    }
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
        throw std::runtime_error(fail + std::to_string(f.bitsPerSample) + "-bit samples (only 8 and 16)");
    }
    if (f.sampleRate <= 0) {
        throw std::runtime_error(fail + "sample rate " + std::to_string(f.sampleRate));
    }
    // The block align must be the bytes of one frame: 16-bit stereo gives 2 * 16 / 8 = 4. The
    // decoder computes its own frame size, so a mismatch here would mean misread samples.
    if (blockAlign != f.channels * f.bitsPerSample / 8) {
        throw std::runtime_error(fail + "block align " + std::to_string(blockAlign) + " does not fit the format");
    }
    return f;
}

} // namespace

// The checks also protect Frames and Length, which divide by the channel count and the rate. The
// messages use _name because the parameter has been moved from.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples))
{
    if (_sampleRate <= 0) {
        throw std::invalid_argument("audio clip " + _name + ": sample rate must be positive");
    }
    if (_channels != 1 && _channels != 2) {
        throw std::invalid_argument("audio clip " + _name + ": only mono and stereo clips");
    }
    if (_samples.size() % static_cast<std::size_t>(_channels) != 0) {
        throw std::invalid_argument("audio clip " + _name + ": samples do not fill whole frames");
    }
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& path)
{
    std::string bytes;
    try {
        bytes = Resources::ReadFile(path);
    } catch (const std::exception&) {
        // The reader's own error is replaced by one that names the path.
        throw std::runtime_error("cannot read audio clip " + path.string());
    }
    return DecodeWav(bytes, path.stem().string(), path.string());
}

std::shared_ptr<const AudioClip> AudioClip::DecodeWav(
    std::string_view bytes, std::string name, const std::string& source)
{
    const std::string fail = "bad WAV file " + source + ": ";
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        throw std::runtime_error(fail + "not a RIFF WAVE file");
    }
    // Writers that stream set the RIFF size loosely, so the chunks are walked up to
    // the real end of the bytes instead.
    std::optional<Format> format;
    // A view into the caller's bytes, not a copy; the samples are converted before this call
    // returns. The first data chunk counts, while a later fmt chunk replaces an earlier one.
    std::optional<std::string_view> data;
    std::size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (pos + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::uint32_t size = ReadU32(bytes.data() + pos + 4);
        pos += 8;
        // Compared with the bytes left rather than by adding to pos, so a huge size cannot wrap
        // round. After this test the body lies wholly inside the input.
        if (size > bytes.size() - pos) {
            throw std::runtime_error(fail + "chunk '" + std::string(id) + "' runs past the end of the file");
        }
        const std::string_view body = bytes.substr(pos, size);
        if (id == "fmt ") {
            format = ParseFormat(body, fail);
        } else if (id == "data" && !data) {
            data = body;
        }
        // Chunks are padded to an even length.
        pos += size + (size & 1u);
    }
    // Checked only after the walk, so the two chunks may come in either order.
    if (!format) {
        throw std::runtime_error(fail + "no fmt chunk");
    }
    if (!data) {
        throw std::runtime_error(fail + "no data chunk");
    }

    const std::size_t bytesPerSample = static_cast<std::size_t>(format->bitsPerSample / 8);
    // For example, 10 data bytes of 16-bit stereo have 4-byte frames: 10 / 4 gives 2 frames, so 4
    // samples, and the last 2 bytes are left out.
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(format->channels);
    // A trailing partial frame is dropped rather than read past.
    const std::size_t count = data->size() / frameBytes * static_cast<std::size_t>(format->channels);
    std::vector<float> samples(count);
    const char* p = data->data();
    if (bytesPerSample == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and
            // 255 about 0.992.
            samples[i] = (static_cast<float>(static_cast<unsigned char>(p[i])) - 128.0f) / 128.0f;
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            // 16-bit samples are signed, so the raw value is reinterpreted first: 0x8000 is -32768
            // and becomes -1, while 32767 stays just below 1.
            samples[i] = static_cast<float>(static_cast<std::int16_t>(ReadU16(p + 2 * i))) / 32768.0f;
        }
    }
    return std::make_shared<const AudioClip>(std::move(name), format->sampleRate, format->channels, std::move(samples));
}
