#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/audio/AudioMixer.h"

namespace {

// About 23 ms at 44.1 kHz: short enough that a letter starts with its cell.
constexpr Uint16 BUFFER_FRAMES = 1024;

void Callback(void* userdata, Uint8* stream, int length)
{
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::CHANNELS);
    static_cast<AudioMixer*>(userdata)->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("cannot start audio: ") + SDL_GetError());
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = Callback;
    want.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer
    // always renders its own format.
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open an audio device: " + reason);
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(device));
}

SdlAudioDevice::~SdlAudioDevice()
{
    // Closing waits for a running callback, so the mixer is never rendered after this.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
