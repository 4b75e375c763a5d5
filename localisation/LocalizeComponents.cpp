#include "localisation/LocalizeComponents.h"

#include "localisation/ImageLocalizeController.h"
#include "localisation/LanguageNames.h"
#include "localisation/MeshTextLocalizeController.h"
#include "localisation/RichTextCanvasLocalizeController.h"
#include "localisation/RichTextLocalizeController.h"
#include "localisation/TextLocalizeController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Sprite.h"

namespace {

template <typename T>
void RegisterText(const char* typeName)
{
    ComponentRegistry::Register<T>(typeName, [](T& c, FieldReader& f) { c.textName = f.String("textName"); });
}

EnumLanguageSetting ReadLanguage(FieldReader& f, const nlohmann::json& value, const std::string& where)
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
    f.Fail("spriteToLocalize", where + ".localizeName: expected English, Japanese or Chinese, got " + value.dump());
}

} // namespace

void LocalizeComponents::Register()
{
    RegisterText<TextLocalizeController>("TextLocalizeController");
    RegisterText<MeshTextLocalizeController>("MeshTextLocalizeController");
    RegisterText<RichTextLocalizeController>("RichTextLocalizeController");
    RegisterText<RichTextCanvasLocalizeController>("RichTextCanvasLocalizeController");

    // [{"localizeName": "Japanese", "localizeSprite": "Sprites/Title_ja"}, ...]
    ComponentRegistry::Register<ImageLocalizeController>(
        "ImageLocalizeController", [](ImageLocalizeController& c, FieldReader& f) {
            const nlohmann::json* list = f.Raw("spriteToLocalize");
            if (!list || list->is_null()) {
                return;
            }
            if (!list->is_array()) {
                f.Fail("spriteToLocalize", "expected a list of {localizeName, localizeSprite}, got " + list->dump());
            }
            for (std::size_t i = 0; i < list->size(); ++i) {
                const nlohmann::json& entry = (*list)[i];
                const std::string where = "[" + std::to_string(i) + "]";
                if (!entry.is_object() || !entry.contains("localizeName")) {
                    f.Fail(
                        "spriteToLocalize", where + ": expected {localizeName, localizeSprite}, got " + entry.dump());
                }
                LocalizeImageData data;
                data.localizeName = ReadLanguage(f, entry["localizeName"], where);
                if (entry.contains("localizeSprite") && !entry["localizeSprite"].is_null()) {
                    if (!entry["localizeSprite"].is_string()) {
                        f.Fail("spriteToLocalize", where + ".localizeSprite: expected a path");
                    }
                    try {
                        data.localizeSprite = Sprite::Load(entry["localizeSprite"].get<std::string>());
                    } catch (const std::exception& e) {
                        f.Fail("spriteToLocalize", where + ".localizeSprite: " + e.what());
                    }
                }
                c.spriteToLocalize.push_back(std::move(data));
            }
        });
}
