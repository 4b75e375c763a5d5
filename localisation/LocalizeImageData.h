#pragma once

#include <memory>

#include "localisation/EnumLanguageSetting.h"

class Sprite;

// One language's picture for a localised image.
struct LocalizeImageData {
    EnumLanguageSetting localizeName = EnumLanguageSetting::English;
    std::shared_ptr<Sprite> localizeSprite;
};
