#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"

namespace {

// Long pumps go through in pieces of this many frames, so the scratch buffer stays small.
constexpr int CHUNK_FRAMES = 4096;

} // namespace

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : _mixer(mixer) {}

NullAudioDevice::~NullAudioDevice()
{
    if (_hook) {
        FrameLoop::RemoveHook(_hook);
    }
}

std::vector<float> NullAudioDevice::RenderFrames(int frames)
{
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * AudioMixer::CHANNELS);
    _mixer.Render(out.data(), frames);
    return out;
}

void NullAudioDevice::Pump(double seconds)
{
    if (!(seconds > 0.0)) {
        return;
    }
    _pendingFrames += seconds * _mixer.SampleRate();
    // The small margin keeps 60 frames of 1/60 s from coming out one frame short.
    auto frames = static_cast<std::int64_t>(std::floor(_pendingFrames + 1e-6));
    _pendingFrames = std::max(0.0, _pendingFrames - static_cast<double>(frames));
    _scratch.resize(static_cast<std::size_t>(CHUNK_FRAMES) * AudioMixer::CHANNELS);
    while (frames > 0) {
        const int chunk = static_cast<int>(std::min<std::int64_t>(frames, CHUNK_FRAMES));
        _mixer.Render(_scratch.data(), chunk);
        frames -= chunk;
    }
}

void NullAudioDevice::AttachToFrameLoop()
{
    if (_hook) {
        return;
    }
    // At the start of a frame, what was played during the last one has sounded for
    // the time between the two.
    _hook = FrameLoop::AddHook(FramePhase::Input, [this] { Pump(EngineTime::DeltaTime()); });
}
