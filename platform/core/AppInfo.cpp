/*
 * Keeps the one identity the program hands over and answers from it, and maps a locale name to a
 * language. The version and the environment variable names go through Identity(), so SetIdentity
 * must come before them. The language lookup needs no identity: it reads the environment and
 * passes what it finds to LanguageFromLocale.
 */
#include "platform/core/AppInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

// A static inside the function is built on first use, so a call from another file's static
// initialiser still finds it ready.
std::optional<AppIdentity>& Handed()
{
    static std::optional<AppIdentity> identity;
    return identity;
}

} // namespace

void AppInfo::SetIdentity(AppIdentity identity) { Handed() = std::move(identity); }

const AppIdentity& AppInfo::Identity()
{
    if (!Handed()) {
        throw std::logic_error("the program has not handed its identity to the platform (AppInfo::SetIdentity)");
    }
    return *Handed();
}

std::string AppInfo::Version() { return Identity().version; }

std::string AppInfo::EnvironmentVariable(std::string_view name)
{
    return Identity().environmentPrefix + std::string(name);
}

SystemLanguage AppInfo::GetSystemLanguage()
{
    // A variable that is set but empty counts as unset. The first non-empty one decides, even when
    // it maps to Unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return LanguageFromLocale(value);
        }
    }
    return SystemLanguage::Unknown;
}

SystemLanguage AppInfo::LanguageFromLocale(std::string_view locale)
{
    std::string s(locale);
    // Drop the encoding and the modifier: "zh_TW.UTF-8@x" -> "zh_TW".
    if (auto cut = s.find_first_of(".@"); cut != std::string::npos) {
        s.resize(cut);
    }
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::replace(s.begin(), s.end(), '-', '_');
    if (s.empty() || s == "c" || s == "posix") {
        return SystemLanguage::Unknown;
    }
    // "zh_hant_tw" splits into "zh" and "hant_tw", hence the prefix match on script tags below.
    // Without an underscore the whole text is the language.
    auto lang = s.substr(0, s.find('_'));
    auto region = s.size() > lang.size() ? s.substr(lang.size() + 1) : std::string();
    if (lang == "en") {
        return SystemLanguage::English;
    }
    if (lang == "ja") {
        return SystemLanguage::Japanese;
    }
    if (lang == "zh") {
        // A desktop names the script only through the region or an explicit tag; the
        // mainland default is reported as plain Chinese, as phones long did.
        if (region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant")) {
            return SystemLanguage::ChineseTraditional;
        }
        if (region.starts_with("hans")) {
            return SystemLanguage::ChineseSimplified;
        }
        return SystemLanguage::Chinese;
    }
    return SystemLanguage::Other;
}
