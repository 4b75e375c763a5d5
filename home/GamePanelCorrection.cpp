/*
 * Keeps an ON/OFF button group and a stored True/False setting in step: Awake shows the stored
 * value, Listen stores a new choice.
 */
#include "home/GamePanelCorrection.h"

#include "data/TableSetting.h"
#include "frame/FilterBtnGroup.h"

void GamePanelCorrection::Awake()
{
    const bool enabled = TableSetting::Read(TableSetting::ENABLE_CORRECTION, "False").ChangeTypeValue<bool>();
    if (!btnGroup) {
        return;
    }
    btnGroup->AddListener([this](FilterBtnGroup* group, const std::string& value) { Listen(group, value); });
    // Set never tells the listener, so opening the panel stores nothing.
    btnGroup->Set(enabled ? ON : OFF);
}

void GamePanelCorrection::Listen(FilterBtnGroup*, const std::string& value)
{
    // A value that is neither ON nor OFF leaves the stored setting as it was.
    if (value == ON) {
        TableSetting::Update(TableSetting::ENABLE_CORRECTION, "True");
    } else if (value == OFF) {
        TableSetting::Update(TableSetting::ENABLE_CORRECTION, "False");
    }
}
