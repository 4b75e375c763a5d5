/*
 * A clip name goes through GetAudio to one of two sources, and both play paths apply the volume
 * again just before the sound starts. Awake makes sure the sources exist, and Start loads the
 * stored volume into _volume, which ApplyVolume hands to both sources or replaces with 0 while
 * effects are off. A null source or clip makes a play call do nothing.
 */
#include "frame/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "data/TableSetting.h"
#include "data/ValueText.h"
#include "platform/audio/AudioClips.h"
#include "platform/scene/FieldReader.h"

std::shared_ptr<const AudioClip> SoundManager::GetAudio(const std::string& sName) { return AudioClips::Find(sName); }

void SoundManager::Awake()
{
    // Made on demand, the manager has no sources wired in; it makes its own.
    if (!sfxAudio) {
        sfxAudio = MakeSource("SfxAudio");
    }
    if (!bgmAudio) {
        bgmAudio = MakeSource("BgmAudio");
    }
}

AudioSource* SoundManager::MakeSource(const std::string& name)
{
    return GameObject::Create(name, GameObject())->AddComponent<AudioSource>();
}

void SoundManager::Start()
{
    float volume = 1;
    const auto text = TableSetting::Read(TableSetting::SFX_VOLUME, "1").Value;
    // Text that is no number, or that parses to infinity or NaN, falls back to full volume;
    // std::clamp would not turn NaN into a usable level.
    if (!ValueText::TryParseFloat(text, volume) || !std::isfinite(volume)) {
        volume = 1;
    }
    SetSFXVolume(volume);
}

void SoundManager::SetSFXVolume(float volume)
{
    // A stored 1.5 becomes 1 and -0.2 becomes 0. The level is kept while effects are off, so the
    // first play after switching them on has it back.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void SoundManager::ApplyVolume()
{
    // Read at every play, so switching the effects off silences the next sound already.
    const bool enabled = TableSetting::Read(TableSetting::ENABLE_SFX, "True").Value != "False";
    for (auto* source : {sfxAudio.Get(), bgmAudio.Get()}) {
        if (source) {
            source->SetVolume(enabled ? _volume : 0.0f);
        }
    }
}

void SoundManager::Play(AudioSource* source, std::shared_ptr<const AudioClip> clip)
{
    if (!source || !clip) {
        return;
    }
    ApplyVolume();
    // An earlier PlayOneShot may have left another pitch on this source, and it would carry over
    // to this clip.
    source->SetPitch(1);
    source->SetClip(std::move(clip));
    source->Play();
}

void SoundManager::PlayOneShot(AudioSource* source, std::shared_ptr<const AudioClip> clip, float pitch)
{
    if (!source || !clip) {
        return;
    }
    ApplyVolume();
    source->SetPitch(pitch);
    source->PlayOneShot(std::move(clip));
}

void SoundManager::PlaySfx(const std::string& sfx) { Play(sfxAudio.Get(), GetAudio(sfx)); }

void SoundManager::PlaySfxOneShot(const std::string& sfx, float pitch)
{
    PlayOneShot(sfxAudio.Get(), GetAudio(sfx), pitch);
}

void SoundManager::PlayBgm(const std::string& bgm) { Play(bgmAudio.Get(), GetAudio(bgm)); }

void SoundManager::PlayBgmOneShot(const std::string& bgm) { PlayOneShot(bgmAudio.Get(), GetAudio(bgm), 1); }

void SoundManager::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, sfxAudio, bgmAudio); }
