#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localisation/LocalizeComponent.h"
#include "localisation/LocalizeImageData.h"
#include "platform/scene/Handle.h"

class FieldReader;
class Image;
class Sprite;

// Shows the picture of the interface language on the image of its object. A language
// without an entry shows no picture.
class ImageLocalizeController : public LocalizeComponent {
public:
    void ReadFields(FieldReader& fields);

    // In order: the first entry of a language wins.
    std::vector<LocalizeImageData> spriteToLocalize;
    // Taken from the component's own object when it is created; may be absent.
    Handle<Image> imageToLocalize;

    void ShowImage();
    // The picture of the first entry whose language name equals tName, or none.
    std::shared_ptr<Sprite> SelectSpriteLocalize(const std::string& tName) const;

protected:
    void Awake() override;
    void Draw() override { ShowImage(); }
};
