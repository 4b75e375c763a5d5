#pragma once

#include <string>

#include "data/LanguageEnumNames.h"
#include "data/SQLiteTable.h"
#include "data/ValueText.h"

// A named setting of "SettingTable", its value kept as text. Reads are cached for
// the process; the same record also reads the bounds of N from the static database.
class TableSetting {
public:
    static inline const std::string MIGRATION_PREFS_TO_SQLITE = "migration_prefs_to_sqlite";
    static inline const std::string ORIGINAL_INITIALIZE = "initialize";
    static inline const std::string NLEVEL = "nlevel";
    static inline const std::string DURATION = "duration";
    static inline const std::string INTERVAL = "interval";
    static inline const std::string REMIND_HOUR = "remind_hour";
    static inline const std::string REMIND_MINUTE = "remind_minute";
    static inline const std::string LANGUAGE = "language";
    static inline const std::string SHOW_HELP = "show_help";
    static inline const std::string INPUTTED_NICKNAME_DONE = "inputted_nickname_done";
    static inline const std::string ENABLE_SFX = "enable_sfx";
    static inline const std::string SFX_VOLUME = "sfx_volume";
    static inline const std::string ENABLE_CORRECTION = "enable_correction";
    static inline const std::string MIN_NLEVEL = "nlevel_minimum";
    static inline const std::string MAX_NLEVEL = "nlevel_maximum";

    std::string Name;
    std::string Value;

    static const SQLiteTable<TableSetting>& Layout();
    static TableSetting Make(std::string name, std::string value) { return {std::move(name), std::move(value)}; }

    static TableSetting Read(const std::string& name, const std::string& defaultValue);
    static TableSetting ReadStatic(const std::string& name, const std::string& defaultValue);
    static void Update(const std::string& name, const std::string& value);

    // Empty text or a format error gives the zero value; an integer out of range
    // throws std::out_of_range.
    template <class T>
    T ChangeTypeValue() const
    {
        return ValueText::ChangeType<T>(Value);
    }
    // Throws std::invalid_argument when the value is no member name of T.
    template <class T>
    T CastEnum() const
    {
        return ValueText::CastEnum<T>(Value);
    }

    // Forgets what was read, as a new process would (tests).
    static void ClearCache();
};
