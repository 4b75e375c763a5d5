#pragma once

#include <memory>
#include <string>

#include "localisation/EnumLanguageSetting.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class GameObject;
class Sprite;

// The three language buttons. A choice sets the interface texts and the letter voice
// together; the mark shows the interface language.
class GroupLanguage : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* ENGLISH = "language_english";
    static constexpr const char* JAPANESE = "language_japanese";
    static constexpr const char* CHINESE = "language_chinese";

    std::shared_ptr<Sprite> defaultSprite;
    std::shared_ptr<Sprite> selectedSprite;
    Handle<Button> englishBtn;
    Handle<Button> japaneseBtn;
    Handle<Button> chineseBtn;
    Handle<::GameObject> englishCheck;
    Handle<::GameObject> japaneseCheck;
    Handle<::GameObject> chineseCheck;

    void OnClickEnglish();
    void OnClickJapanese();
    void OnClickChinese();
    void SelectLanguage(const std::string& language);
    static void SetLanguage(const std::string& language);
    // The choice that stands for an interface language; English for any other value.
    static std::string ValueOf(EnumLanguageSetting language);

protected:
    void Awake() override;

private:
    void Mark(Button* button, ::GameObject* check, bool selected);
};
