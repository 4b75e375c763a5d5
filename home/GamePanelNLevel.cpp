/*
 * Moves a stored level down or up by one from two buttons and shows the result, reading the
 * setting afresh for every step instead of keeping a copy.
 */
#include "home/GamePanelNLevel.h"

#include <string>

#include "data/TableSetting.h"
#include "home/GamePanelSound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

int StoredLevel() { return TableSetting::Read(TableSetting::NLEVEL, "2").ChangeTypeValue<int>(); }

} // namespace

void GamePanelNLevel::Awake()
{
    if (prevBtn) {
        prevBtn->OnClick().AddListener([this] { SetPrevLevel(); });
    }
    if (nextBtn) {
        nextBtn->OnClick().AddListener([this] { SetNextLevel(); });
    }
}

void GamePanelNLevel::Show()
{
    if (nLevelTxt) {
        nLevelTxt->SetText(std::to_string(StoredLevel()));
    }
}

void GamePanelNLevel::SetPrevLevel()
{
    GamePanelSound::PlayClick();
    SetLevel(-1);
}

void GamePanelNLevel::SetNextLevel()
{
    GamePanelSound::PlayClick();
    SetLevel(+1);
}

void GamePanelNLevel::SetLevel(int addLevel)
{
    const int n = StoredLevel() + addLevel;
    // A step past either end changes neither the setting nor the text: from 8, +1 gives 9 and
    // returns here, after the click has sounded.
    if (n < MIN_LEVEL || n > MAX_LEVEL) {
        return;
    }
    TableSetting::Update(TableSetting::NLEVEL, std::to_string(n));
    if (nLevelTxt) {
        nLevelTxt->SetText(std::to_string(n));
    }
}
