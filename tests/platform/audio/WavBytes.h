/*
 * Puts together WAV data as byte strings. Fmt, Pcm16 and Pcm8 each return a finished chunk, the
 * caller joins chunks in any order, and Riff wraps the result in the file header. Nothing checks
 * that format and samples agree, so mismatched files can be built too.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds WAV files chunk by chunk, so tests can make well-formed and broken ones.
namespace WavBytes {

// Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
inline void PutU16(std::string& s, std::uint16_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

inline void PutU32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    std::string s = id;
    // The size leaves out the pad byte added below to keep the next chunk on an even offset. A
    // 3-byte body is stored as size 3 but takes 8 + 3 + 1 = 12 bytes.
    PutU32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) {
        s += '\0';
    }
    return s;
}

inline std::string Fmt(int channels, int rate, int bits, int tag = 1)
{
    std::string b;
    PutU16(b, static_cast<std::uint16_t>(tag));
    PutU16(b, static_cast<std::uint16_t>(channels));
    PutU32(b, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    PutU32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutU16(b, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(b, static_cast<std::uint16_t>(bits));
    return Chunk("fmt ", b);
}

inline std::string Pcm16(const std::vector<std::int16_t>& samples)
{
    std::string b;
    for (auto v : samples) {
        PutU16(b, static_cast<std::uint16_t>(v));
    }
    return Chunk("data", b);
}

inline std::string Pcm8(const std::vector<std::uint8_t>& samples)
{
    return Chunk("data", std::string(samples.begin(), samples.end()));
}

inline std::string Riff(const std::string& chunks)
{
    std::string s = "RIFF";
    // The size covers the 4 bytes of "WAVE" and the chunks, but not the 8 bytes before them.
    PutU32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

} // namespace WavBytes
