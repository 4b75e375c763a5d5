#pragma once

#include <memory>
#include <string>

#include "frame/MonoSingletonBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Handle.h"

class FieldReader;

// Every sound of the game: an effects source and the source that plays the switch
// sound and the result jingles, both at the one stored volume. While the setting
// "enable_sfx" reads "False" both are silent.
class SoundManager : public MonoSingletonBase<SoundManager> {
public:
    void ReadFields(FieldReader& fields);

    Handle<AudioSource> sfxAudio;
    Handle<AudioSource> bgmAudio;

    // The packaged clip "Audios/<name>", or nothing.
    static std::shared_ptr<const AudioClip> GetAudio(const std::string& sName);

    // Pitch back to 1, the clip replacing what the source played, from its start.
    void Play(AudioSource* source, std::shared_ptr<const AudioClip> clip);
    // The whole source takes the pitch; the clip plays over what still sounds.
    void PlayOneShot(AudioSource* source, std::shared_ptr<const AudioClip> clip, float pitch);
    void PlaySfx(const std::string& sfx);
    void PlaySfxOneShot(const std::string& sfx, float pitch);
    void PlayBgm(const std::string& bgm);
    void PlayBgmOneShot(const std::string& bgm);
    // Both sources; the caller stores the setting.
    void SetSFXVolume(float volume);

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyVolume();
    AudioSource* MakeSource(const std::string& name);

    float _volume = 1;
};
