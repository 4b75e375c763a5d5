/*
 * Lets the player pick a language and keeps the button marks in step with it. One table, CHOICES,
 * ties each button's key to a letter voice, an interface language and an analytics event, and the
 * lookups all go through it. A click first moves the mark with SelectLanguage, then SetLanguage
 * stores the voice, reports the event and switches the interface. Awake only marks, so opening the
 * panel stores nothing.
 */
#include "settings/GroupLanguage.h"

#include <array>
#include <string_view>

#include "data/TableSetting.h"
#include "localisation/Language.h"
#include "localisation/LocalizeManager.h"
#include "online/Analytics.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

// The views point at string literals, which live for the whole run, so the table owns no text.
struct Choice {
    std::string_view text;
    // The stored letter voice, as the setting "language" holds it.
    std::string_view voice;
    EnumLanguageSetting interface;
    std::string_view event;
};

constexpr std::array<Choice, 3> CHOICES = {{
    {GroupLanguage::ENGLISH, "En", EnumLanguageSetting::English, "languageChange_English"},
    {GroupLanguage::JAPANESE, "Jp", EnumLanguageSetting::Japanese, "languageChange_Japanese"},
    {GroupLanguage::CHINESE, "Cn", EnumLanguageSetting::Chinese, "languageChange_Chinese"},
}};

// Matches the button key only, not the voice. The result points into the constant table, or is
// null for an unknown key.
const Choice* ChoiceOf(std::string_view text)
{
    for (const auto& choice : CHOICES) {
        if (choice.text == text) {
            return &choice;
        }
    }
    return nullptr;
}

} // namespace

void GroupLanguage::Awake()
{
    if (englishBtn) {
        englishBtn->OnClick().AddListener([this] { OnClickEnglish(); });
    }
    if (japaneseBtn) {
        japaneseBtn->OnClick().AddListener([this] { OnClickJapanese(); });
    }
    if (chineseBtn) {
        chineseBtn->OnClick().AddListener([this] { OnClickChinese(); });
    }
    // The interface language, not the stored voice: a Chinese interface speaks the
    // English letters, and its mark belongs on Chinese.
    SelectLanguage(ValueOf(LocalizeManager::GetNowSetting()));
}

std::string GroupLanguage::ValueOf(EnumLanguageSetting language)
{
    for (const auto& choice : CHOICES) {
        if (choice.interface == language) {
            return std::string(choice.text);
        }
    }
    return ENGLISH;
}

void GroupLanguage::OnClickEnglish()
{
    SelectLanguage(ENGLISH);
    SetLanguage(ENGLISH);
}

void GroupLanguage::OnClickJapanese()
{
    SelectLanguage(JAPANESE);
    SetLanguage(JAPANESE);
}

void GroupLanguage::OnClickChinese()
{
    SelectLanguage(CHINESE);
    SetLanguage(CHINESE);
}

// Takes a button key or a stored voice: "Jp" matches no key, is then found as a voice and marks
// Japanese. Text that matches neither marks English.
void GroupLanguage::SelectLanguage(const std::string& language)
{
    const Choice* choice = ChoiceOf(language);
    if (!choice) {
        for (const auto& c : CHOICES) {
            if (c.voice == language) {
                choice = &c;
            }
        }
    }
    // As a string_view, the comparisons below go by characters, not by pointer.
    const std::string_view selected = choice ? choice->text : ENGLISH;
    Mark(englishBtn.Get(), englishCheck.Get(), selected == ENGLISH);
    Mark(japaneseBtn.Get(), japaneseCheck.Get(), selected == JAPANESE);
    Mark(chineseBtn.Get(), chineseCheck.Get(), selected == CHINESE);
}

// Called for all three buttons on each selection, so the earlier mark is cleared as the new one is
// set. Button and check are optional independently.
void GroupLanguage::Mark(Button* button, ::GameObject* check, bool selected)
{
    if (button) {
        if (auto* image = button->GetComponent<Image>()) {
            image->SetSprite(selected ? selectedSprite : defaultSprite);
        }
    }
    if (check) {
        check->SetActive(selected);
    }
}

void GroupLanguage::SetLanguage(const std::string& language)
{
    const Choice* choice = ChoiceOf(language);
    // Unlike SelectLanguage, an unknown key does not fall back to English: nothing is stored,
    // reported or switched.
    if (!choice) {
        return;
    }
    TableSetting::Update(TableSetting::LANGUAGE, std::string(choice->voice));
    Analytics::SendEvent(std::string(choice->event));
    LocalizeManager::ChangeSetting(choice->interface);
}

void GroupLanguage::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, defaultSprite, selectedSprite, englishBtn, japaneseBtn, chineseBtn, englishCheck,
        japaneseCheck, chineseCheck);
}
