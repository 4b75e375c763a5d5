/*
 * Ties a two-way button group to one stored setting. The stored text picks the button at creation,
 * and each later choice comes back through the listener and is written as text.
 */
#include "settings/SettingOnOff.h"

#include "data/TableSetting.h"
#include "frame/FilterBtnGroup.h"
#include "platform/scene/FieldReader.h"

void SettingOnOff::Awake()
{
    const bool on = TableSetting::Read(_setting, "False").ChangeTypeValue<bool>();
    if (!btnGroup) {
        return;
    }
    btnGroup->AddListener([this](FilterBtnGroup* group, const std::string& value) { Listen(group, value); });
    // Set never tells the listener, so this stores nothing.
    btnGroup->Set(on ? ON : OFF);
}

void SettingOnOff::Listen(FilterBtnGroup*, const std::string& value)
{
    // A value that is neither ON nor OFF stores nothing.
    if (value == ON) {
        TableSetting::Update(_setting, "True");
        OnTurnedOn();
    } else if (value == OFF) {
        TableSetting::Update(_setting, "False");
    }
}

void SettingOnOff::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, btnGroup); }
