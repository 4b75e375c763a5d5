#include "localisation/ImageLocalizeController.h"

#include "localisation/LanguageNames.h"
#include "localisation/LocalizeManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

void ImageLocalizeController::Awake() { imageToLocalize = GetComponent<Image>(); }

void ImageLocalizeController::ShowImage()
{
    const std::string language = LanguageNames::Name(LocalizeManager::GetNowSetting());
    std::shared_ptr<Sprite> sprite = SelectSpriteLocalize(language);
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
