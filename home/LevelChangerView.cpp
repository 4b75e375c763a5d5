/*
 * Steps the stored N down or up by one and shows the result. Both buttons end in SetLevel, which
 * reads the setting anew, checks the bounds, stores and redraws. The view keeps no copy of N, so
 * the setting is the only source and OnEnable just shows it again.
 */
#include "home/LevelChangerView.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "data/TableSetting.h"
#include "frame/SoundManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

void Click()
{
    if (auto* sound = SoundManager::Instance()) {
        sound->PlaySfx("SfxClick");
    }
}

} // namespace

void LevelChangerView::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, nLevelTxt, prevBtn, nextBtn); }

void LevelChangerView::Awake()
{
    if (prevBtn) {
        prevBtn->OnClick().AddListener([this] { SetPrevLevel(); });
    }
    if (nextBtn) {
        nextBtn->OnClick().AddListener([this] { SetNextLevel(); });
    }
}

void LevelChangerView::OnEnable() { Show(); }

void LevelChangerView::SetPrevLevel()
{
    Click();
    SetLevel(-1);
}

void LevelChangerView::SetNextLevel()
{
    Click();
    SetLevel(+1);
}

std::optional<int> LevelChangerView::StoredLevel()
{
    try {
        // Only a number out of range is turned into nothing; another exception from the conversion
        // reaches the caller.
        return TableSetting::Read(TableSetting::NLEVEL, "2").ChangeTypeValue<int>();
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

void LevelChangerView::Show()
{
    if (!nLevelTxt) {
        return;
    }
    // A number past any integer is shown as stored rather than stopping the screen.
    const auto level = StoredLevel();
    nLevelTxt->SetText(level ? std::to_string(*level) : TableSetting::Read(TableSetting::NLEVEL, "2").Value);
}

void LevelChangerView::SetLevel(int addLevel)
{
    const auto level = StoredLevel();
    // With no usable number there is nothing to step from, so the stored text stays untouched.
    if (!level) {
        return;
    }
    const int n = *level + addLevel;
    // The result is checked, not the start: from 8, plus gives 9 and is dropped, while a stored 9
    // can still step down to 8.
    if (n < MIN_LEVEL || n > MAX_LEVEL) {
        return;
    }
    TableSetting::Update(TableSetting::NLEVEL, std::to_string(n));
    Show();
}
