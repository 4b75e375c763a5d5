#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/audio/AudioMixer.h"

namespace {

void Callback(void* userdata, Uint8* stream, int length)
{
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::CHANNELS);
    static_cast<AudioMixer*>(userdata)->Render(reinterpret_cast<float*>(stream), frames);
}

// The close still running for the device before, which a new device waits for.
std::shared_future<void>& Closing()
{
    static auto* closing = new std::shared_future<void>();
    return *closing;
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer)
{
    if (Closing().valid()) {
        Closing().wait();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("cannot start audio: ") + SDL_GetError());
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::CHANNELS;
    want.samples = static_cast<Uint16>(BUFFER_FRAMES);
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

void SdlAudioDevice::LeaveToTheProcessEnd()
{
    // Pausing waits for a running callback, so the mixer is never rendered after this.
    SDL_PauseAudioDevice(_device, 1);
    _leftToTheProcessEnd = true;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (_leftToTheProcessEnd) {
        // A close would start a thread to sleep out the buffer, only for the end of the
        // process to cut it off; the paused device goes with the process.
        return;
    }
    // Pausing waits for a running callback, so the mixer is never rendered after this.
    SDL_PauseAudioDevice(_device, 1);
    // Closing lets the device thread sleep out its buffer and then a drain of two more,
    // tens of milliseconds that quitting need not wait for: the close runs on its own.
    if (Closing().valid()) {
        Closing().wait();
    }
    auto closed = std::make_shared<std::promise<void>>();
    Closing() = closed->get_future().share();
    std::thread([device = _device, closed] {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        closed->set_value();
    }).detach();
}
