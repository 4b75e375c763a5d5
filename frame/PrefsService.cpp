/*
 * Passes typed reads and writes straight to DevicePrefs under the caller's key, keeping no copy
 * here.
 */
#include "frame/PrefsService.h"

#include "platform/prefs/DevicePrefs.h"

void PrefsService::SaveString(const std::string& key, const std::string& value) { DevicePrefs::SetString(key, value); }

std::string PrefsService::GetString(const std::string& key, const std::string& defaultValue)
{
    return DevicePrefs::GetString(key, defaultValue);
}

void PrefsService::SaveInt(const std::string& key, int value) { DevicePrefs::SetInt(key, value); }
int PrefsService::GetInt(const std::string& key, int defaultValue) { return DevicePrefs::GetInt(key, defaultValue); }
void PrefsService::SaveBool(const std::string& key, bool value) { DevicePrefs::SetInt(key, value ? 1 : 0); }

bool PrefsService::GetBool(const std::string& key, bool defaultValue)
{
    // The default makes the same trip as a stored value: true goes in as 1 and comes back true.
    // Any nonzero integer reads as true, so a 2 stored by SaveInt does too.
    return DevicePrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PrefsService::SaveFloat(const std::string& key, float value) { DevicePrefs::SetFloat(key, value); }

float PrefsService::GetFloat(const std::string& key, float defaultValue)
{
    return DevicePrefs::GetFloat(key, defaultValue);
}
