#pragma once

#include <string>
#include <string_view>

#include "platform/core/SystemLanguage.h"

class AppInfo {
public:
    static std::string Version();

    // From the environment: LC_ALL, then LC_MESSAGES, then LANG.
    static SystemLanguage GetSystemLanguage();
    // The mapping of one locale name such as "ja_JP.UTF-8".
    static SystemLanguage LanguageFromLocale(std::string_view locale);
};
