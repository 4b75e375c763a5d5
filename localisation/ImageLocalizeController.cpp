/*
 * Reads a list of language and picture pairs from the template and puts the matching picture on
 * the object's image. ShowImage turns the current language into its name and looks the entry up by
 * that name, so entries and setting meet as text.
 */
#include "localisation/ImageLocalizeController.h"

#include "localisation/LanguageNames.h"
#include "localisation/LocalizeManager.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Image.h"

namespace {

// Accepts an exact member name or a whole number. The number is not checked against the members: 2
// means Japanese, while 7 is kept and matches only a setting of 7. An unknown name or another
// type, such as 1.5, ends in Fail.
EnumLanguageSetting ReadLanguage(FieldReader& fields, const nlohmann::json& value, const std::string& where)
{
    if (value.is_string()) {
        for (auto language :
            {EnumLanguageSetting::English, EnumLanguageSetting::Japanese, EnumLanguageSetting::Chinese}) {
            if (LanguageNames::Name(language) == value.get<std::string>()) {
                return language;
            }
        }
    } else if (value.is_number_integer()) {
        return static_cast<EnumLanguageSetting>(value.get<int>());
    }
    fields.Fail(
        "spriteToLocalize", where + ".localizeName: expected English, Japanese or Chinese, got " + value.dump());
}

} // namespace

void ImageLocalizeController::Awake() { imageToLocalize = GetComponent<Image>(); }

void ImageLocalizeController::ShowImage()
{
    const std::string language = LanguageNames::Name(LocalizeManager::GetNowSetting());
    std::shared_ptr<Sprite> sprite = SelectSpriteLocalize(language);
    // The image may be absent, and then nothing is drawn. A null sprite is still passed on, so a
    // language without an entry does not keep the previous picture.
    if (Image* image = imageToLocalize.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

std::shared_ptr<Sprite> ImageLocalizeController::SelectSpriteLocalize(const std::string& tName) const
{
    for (const LocalizeImageData& entry : spriteToLocalize) {
        if (LanguageNames::Name(entry.localizeName) == tName) {
            return entry.localizeSprite;
        }
    }
    return nullptr;
}

// [{"localizeName": "Japanese", "localizeSprite": "Sprites/Title_ja"}, ...]
void ImageLocalizeController::ReadFields(FieldReader& fields)
{
    const nlohmann::json* list = fields.Raw("spriteToLocalize");
    // A missing or null list is allowed and adds no entries.
    if (!list || list->is_null()) {
        return;
    }
    if (!list->is_array()) {
        fields.Fail("spriteToLocalize", "expected a list of {localizeName, localizeSprite}, got " + list->dump());
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "[" + std::to_string(i) + "]";
        // The key has to be checked first, because reading a missing key from a constant JSON
        // object is undefined.
        if (!entry.is_object() || !entry.contains("localizeName")) {
            fields.Fail("spriteToLocalize", where + ": expected {localizeName, localizeSprite}, got " + entry.dump());
        }
        LocalizeImageData data;
        data.localizeName = ReadLanguage(fields, entry["localizeName"], where);
        // An entry without a picture is still added. As the first entry of its language it hides
        // any later one, so that language shows no picture.
        if (entry.contains("localizeSprite") && !entry["localizeSprite"].is_null()) {
            if (!entry["localizeSprite"].is_string()) {
                fields.Fail("spriteToLocalize", where + ".localizeSprite: expected a path");
            }
            // A load failure is reported again with its place in the list, such as
            // "[1].localizeSprite", so the faulty entry can be found.
            try {
                data.localizeSprite = Sprite::Load(entry["localizeSprite"].get<std::string>());
            } catch (const std::exception& e) {
                fields.Fail("spriteToLocalize", where + ".localizeSprite: " + e.what());
            }
        }
        spriteToLocalize.push_back(std::move(data));
    }
}
