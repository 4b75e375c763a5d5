#pragma once

#include <memory>
#include <vector>

#include "localisation/Language.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class AudioSource;
class CellView;
class FieldReader;

// Shows one trial: the letter in the chosen voice and the lit cell, in one frame.
class QuestionView : public Component {
public:
    void ReadFields(FieldReader& fields);

    std::vector<Handle<CellView>> cells;
    Handle<AudioSource> source;
    std::vector<std::shared_ptr<const AudioClip>> enClips;
    std::vector<std::shared_ptr<const AudioClip>> jpClips;

    void ShowQuestion(int soundIndex, int positionIndex);
    // Cuts off a letter still sounding; an index outside the voice's set plays nothing.
    void PlayAlphabetByIndex(int index, Language language);
    // The voice of the setting "language"; text that names no voice is the Japanese one.
    static Language VoiceLanguage();
};
