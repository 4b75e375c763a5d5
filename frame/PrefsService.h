/*
 * Declares typed access to the device's preferences behind a service interface; each read takes
 * the default to use.
 */
#pragma once

#include "frame/IPrefsService.h"
#include "frame/RepositoryImpl.h"

class PrefsService : public RepositoryImpl, public IPrefsService {
public:
    void SaveString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SaveInt(const std::string& key, int value) override;
    int GetInt(const std::string& key, int defaultValue) override;
    // Booleans are stored as the integers 1 and 0.
    void SaveBool(const std::string& key, bool value) override;
    // Shares its storage form with GetInt, so a key saved as true reads there as 1.
    bool GetBool(const std::string& key, bool defaultValue) override;
    void SaveFloat(const std::string& key, float value) override;
    float GetFloat(const std::string& key, float defaultValue) override;
};
