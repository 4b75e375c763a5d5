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

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

NullAudioDevice::~NullAudioDevice()
{
    if (hook_) {
        FrameLoop::RemoveHook(hook_);
    }
}

std::vector<float> NullAudioDevice::RenderFrames(int frames)
{
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * AudioMixer::CHANNELS);
    mixer_.Render(out.data(), frames);
    return out;
}

void NullAudioDevice::Pump(double seconds)
{
    if (!(seconds > 0.0)) {
        return;
    }
    pendingFrames_ += seconds * mixer_.SampleRate();
    // The small margin keeps 60 frames of 1/60 s from coming out one frame short.
    auto frames = static_cast<std::int64_t>(std::floor(pendingFrames_ + 1e-6));
    pendingFrames_ = std::max(0.0, pendingFrames_ - static_cast<double>(frames));
    scratch_.resize(static_cast<std::size_t>(CHUNK_FRAMES) * AudioMixer::CHANNELS);
    while (frames > 0) {
        const int chunk = static_cast<int>(std::min<std::int64_t>(frames, CHUNK_FRAMES));
        mixer_.Render(scratch_.data(), chunk);
        frames -= chunk;
    }
}

void NullAudioDevice::AttachToFrameLoop()
{
    if (hook_) {
        return;
    }
    // At the start of a frame, what was played during the last one has sounded for
    // the time between the two.
    hook_ = FrameLoop::AddHook(FramePhase::Input, [this] { Pump(EngineTime::DeltaTime()); });
}
