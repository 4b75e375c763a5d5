#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

// The packaged clips under "Audios/", by name without the extension. Decoded clips
// are kept, since the same short effects are played again and again.
class AudioClips {
public:
    // Nothing when there is no such clip, or when its file cannot be decoded (which
    // is logged naming the file).
    static std::shared_ptr<const AudioClip> Find(std::string_view name);
    static void Clear();
};
