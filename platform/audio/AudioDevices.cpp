/*
 * Tries the system's device unless the run is headless, and otherwise builds a silent one that the
 * frame loop drives.
 */
#include "platform/audio/AudioDevices.h"

#include <stdexcept>

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"

std::unique_ptr<IAudioDevice> AudioDevices::Open(AudioMixer& mixer, bool headless)
{
    if (!headless) {
        try {
            // Only a std::runtime_error leads to the silent device; other exceptions reach the
            // caller.
            return SdlAudioDevice::Open(mixer);
        } catch (const std::runtime_error& e) {
            Log::Warning(std::string(e.what()) + "; playing without sound");
        }
    }
    auto device = std::make_unique<NullAudioDevice>(mixer);
    device->AttachToFrameLoop();
    return device;
}
