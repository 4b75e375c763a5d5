#include "localisation/LocalizeManager.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "localisation/LanguageSetting.h"
#include "localisation/LocalizeCsvParser.h"
#include "localisation/LocalizeNames.h"
#include "platform/core/Blank.h"
#include "platform/core/Log.h"

namespace {

struct State {
    std::shared_ptr<ILanguageSetting> setting;
    // Empty before the first load and after a failed one.
    std::optional<LocalizeCsvParser::Dictionary> dict;
    std::unordered_set<ILocalizeObserver*> observerList;
    LocalizeManager* instance = nullptr;
};

State& S()
{
    static State state;
    return state;
}

void Load()
{
    auto& s = S();
    // Drop the old texts first, so a failed load never leaves another language's texts
    // standing beside the new setting.
    s.dict.reset();
    s.dict = LocalizeCsvParser().GetTextDictionary(s.setting->GetLanguage());
}

void EnsureSetting()
{
    if (!S().setting) {
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSetting>());
    }
}

void EnsureLoaded()
{
    EnsureSetting();
    if (!S().dict) {
        Load();
    }
}

std::optional<int> IdFromName(std::string_view idStr)
{
    std::string_view name = Blank::Trim(idStr);
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find_first_not_of("0123456789") == std::string_view::npos) {
        int id = 0;
        auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (ec != std::errc() || ptr != name.data() + name.size()) {
            return std::nullopt;
        }
        return id;
    }
    if (auto member = LocalizeNames::Find(name)) {
        return static_cast<int>(*member);
    }
    return std::nullopt;
}

} // namespace

std::string LocalizeManager::GetText(EnumLocalizeName id)
{
    EnsureLoaded();
    const auto& dict = *S().dict;
    auto it = dict.find(static_cast<int>(id));
    return it != dict.end() ? it->second : NO_ID_TEXT;
}

std::string LocalizeManager::GetText(std::string_view idStr)
{
    try {
        EnsureLoaded();
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return NO_ID_TEXT;
    }
    std::optional<int> id = IdFromName(idStr);
    return id ? GetText(static_cast<EnumLocalizeName>(*id)) : NO_ID_TEXT;
}

EnumLanguageSetting LocalizeManager::GetNowSetting()
{
    EnsureLoaded();
    return S().setting->GetLanguage();
}

EnumLanguageSetting LocalizeManager::GetSetting() { return GetNowSetting(); }

void LocalizeManager::ChangeSetting(EnumLanguageSetting settingLanguage)
{
    // No need to retry an earlier failed load here: the texts are read again below.
    EnsureSetting();
    auto& s = S();
    s.setting->ChangeLanguage(settingLanguage);
    Load();
    // A copy, so that an observer that leaves or joins during the walk cannot upset it;
    // one that has left before its turn is not told.
    std::vector<ILocalizeObserver*> observers(s.observerList.begin(), s.observerList.end());
    for (ILocalizeObserver* observer : observers) {
        if (s.observerList.contains(observer)) {
            observer->OnUpdateLanguageSetting();
        }
    }
}

void LocalizeManager::SetNowSetting(std::shared_ptr<ILanguageSetting> setting)
{
    if (!setting) {
        throw std::invalid_argument("LocalizeManager::SetNowSetting needs a language source");
    }
    S().setting = std::move(setting);
    Load();
}

void LocalizeManager::AddObserver(ILocalizeObserver& observer) { S().observerList.insert(&observer); }

void LocalizeManager::RemoveObserver(ILocalizeObserver& observer) { S().observerList.erase(&observer); }

void LocalizeManager::Set(LocalizeManager* instance) { S().instance = instance; }

LocalizeManager* LocalizeManager::Instance() { return S().instance; }
