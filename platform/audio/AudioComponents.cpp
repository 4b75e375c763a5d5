/*
 * Connects templates to the audio code: one loader turns an asset path into a clip, and one reader
 * fills an AudioSource from its fields.
 */
#include "platform/audio/AudioComponents.h"

#include <stdexcept>
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/AssetLoader.h"
#include "platform/scene/ComponentRegistry.h"

void AudioComponents::Register()
{
    AssetLoader<const AudioClip>::Set([](std::string_view path) {
        std::string_view name = path;
        if (name.starts_with("Audios/")) {
            // Find adds the folder itself, so "Audios/BgmSwitch" must become "BgmSwitch"; 7 is the
            // prefix's length.
            name.remove_prefix(7);
        }
        auto clip = AudioClips::Find(name);
        if (!clip) {
            // Find reports a failure as null; here it becomes an exception carrying the path as
            // the template wrote it.
            throw std::runtime_error("no audio clip \"" + std::string(path) + "\"");
        }
        return clip;
    });
    ComponentRegistry::Register<AudioSource>("AudioSource", [](AudioSource& s, FieldReader& f) {
        if (f.Has("clip")) {
            s.SetClip(f.Asset<const AudioClip>("clip"));
        }
        s.SetVolume(f.Float("volume", 1.0f));
        s.SetPitch(f.Float("pitch", 1.0f));
        // AudioSource::Awake reads this flag, so a later change does not start playback.
        s.playOnAwake = f.Bool("playOnAwake", false);
    });
}
