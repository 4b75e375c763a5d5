#pragma once

#include <string>
#include <string_view>

#include "platform/core/AppIdentity.h"
#include "platform/core/SystemLanguage.h"

class AppInfo {
public:
    // The program hands its identity in before anything else runs.
    static void SetIdentity(AppIdentity identity);
    // Throws std::logic_error when the program has handed none in.
    static const AppIdentity& Identity();
    static std::string Version();
    // The environment variable of a platform setting: the program's prefix and the name.
    static std::string EnvironmentVariable(std::string_view name);

    // From the environment: LC_ALL, then LC_MESSAGES, then LANG.
    static SystemLanguage GetSystemLanguage();
    // The mapping of one locale name such as "ja_JP.UTF-8".
    static SystemLanguage LanguageFromLocale(std::string_view locale);
};
