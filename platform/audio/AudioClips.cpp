/*
 * Keeps decoded clips in a map behind one mutex and fills it on first use. Find holds the lock
 * through the decoding, so two threads asking for the same clip do not both decode it. Failures
 * are not kept, so the next call tries again.
 */
#include "platform/audio/AudioClips.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

std::mutex g_mutex;
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> g_clips;

} // namespace

std::shared_ptr<const AudioClip> AudioClips::Find(std::string_view name)
{
    std::lock_guard lock(g_mutex);
    if (auto it = g_clips.find(name); it != g_clips.end()) {
        return it->second;
    }
    auto file = Resources::Find("Audios/" + std::string(name), {".wav"});
    if (!file) {
        return nullptr;
    }
    try {
        auto clip = AudioClip::LoadWav(*file);
        g_clips.emplace(std::string(name), clip);
        return clip;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

void AudioClips::Clear()
{
    std::lock_guard lock(g_mutex);
    // Drops only the map's references; a clip held elsewhere lives on.
    g_clips.clear();
}
