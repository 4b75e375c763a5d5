/*
 * Presents a trial by playing its letter and lighting its cell in the same call. The voice is read
 * from the settings for every trial, so a changed language is heard from the next one. A bad index
 * or a missing object skips only its own half: the cell still lights when the clip is absent.
 */
#include "session/QuestionView.h"

#include <cstdint>

#include "data/TableSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FieldReader.h"
#include "session/CellView.h"

Language QuestionView::VoiceLanguage()
{
    const auto value = TableSetting::Read(TableSetting::LANGUAGE, "").Value;
    if (auto named = EnumFromName<Language>(value)) {
        return *named;
    }
    // The member's number names it too.
    std::int32_t number = -1;
    // The range is checked before the cast, so a number outside the enum falls through to the
    // Japanese default.
    if (ValueText::TryParseInt32(value, number) && number >= 0 && number <= static_cast<int>(Language::Cn)) {
        return static_cast<Language>(number);
    }
    return Language::Jp;
}

void QuestionView::ShowQuestion(int soundIndex, int positionIndex)
{
    PlayAlphabetByIndex(soundIndex, VoiceLanguage());
    if (positionIndex >= 0 && positionIndex < static_cast<int>(cells.size()) && cells[positionIndex]) {
        cells[positionIndex]->ShowQuest();
    }
}

void QuestionView::PlayAlphabetByIndex(int index, Language language)
{
    // Chinese players hear the English voice.
    const auto& clips = language == Language::Jp ? jpClips : enClips;
    if (index < 0 || index >= static_cast<int>(clips.size()) || !clips[index] || !source) {
        return;
    }
    source->SetClip(clips[index]);
    source->Play();
}

void QuestionView::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, cells, source, enClips, jpClips); }
