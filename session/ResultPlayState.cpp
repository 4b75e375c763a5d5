/*
 * Derives the play button's look and the jingle from one exam result. The constructor starts from
 * the neutral set and lets a level up or a level down replace it; the down check runs last, so it
 * would win if both held. Construction makes no sound, so a caller may build one just for its
 * label.
 */
#include "session/ResultPlayState.h"

#include "engine/ExamResult.h"
#include "frame/SoundManager.h"
#include "localisation/LocalizeManager.h"

namespace {

std::shared_ptr<Sprite> At(const std::vector<std::shared_ptr<Sprite>>& states, std::size_t i)
{
    return i < states.size() ? states[i] : nullptr;
}

} // namespace

ResultPlayState::ResultPlayState(const std::vector<std::shared_ptr<Sprite>>& states, const ExamResult& exam)
    : sprite(At(states, 0)), text(LocalizeManager::GetText(EnumLocalizeName::RESULT_BUTTON_PLAYAGAIN)),
      bgmName(BGM_NEUTRAL)
{
    if (exam.ShouldLevelUp()) {
        bgmName = BGM_WIN;
        sprite = At(states, 1);
        text = LocalizeManager::GetText(EnumLocalizeName::RESULT_BUTTON_LEVELUP);
        levelChange = true;
    }
    if (exam.ShouldLevelDown()) {
        bgmName = BGM_LOSE;
        sprite = At(states, 2);
        text = LocalizeManager::GetText(EnumLocalizeName::RESULT_BUTTON_LEVELDOWN);
        levelChange = true;
    }
}

void ResultPlayState::PlayBgm() const
{
    if (auto* sound = SoundManager::Instance()) {
        sound->PlayBgmOneShot(bgmName);
    }
}
