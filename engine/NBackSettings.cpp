/*
 * Reads each setting's stored text and converts it to a number on the spot, keeping no copy.
 * Duration and interval first wait for queued writes; the level is raised to at least 1.
 */
#include "engine/NBackSettings.h"

#include <algorithm>

#include "data/SettingJobQueue.h"
#include "data/TableSetting.h"

int NBackSettings::NLevel() { return std::max(TableSetting::Read(TableSetting::NLEVEL, "").ChangeTypeValue<int>(), 1); }

int NBackSettings::Duration()
{
    // A drag of the settings sliders may still be storing its last steps.
    SettingJobQueue::WaitIdle();
    return TableSetting::Read(TableSetting::DURATION, "").ChangeTypeValue<int>();
}

double NBackSettings::Interval()
{
    // Waits on its own account, since a write may be queued after Duration has returned.
    SettingJobQueue::WaitIdle();
    return TableSetting::Read(TableSetting::INTERVAL, "").ChangeTypeValue<double>();
}

int NBackSettings::NLevelMinimum()
{
    return TableSetting::ReadStatic(TableSetting::MIN_NLEVEL, "").ChangeTypeValue<int>();
}

int NBackSettings::NLevelMaximum()
{
    return TableSetting::ReadStatic(TableSetting::MAX_NLEVEL, "").ChangeTypeValue<int>();
}
