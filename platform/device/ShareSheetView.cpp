/*
 * Fills the card in two steps: Fill sets the text and hides both picture slots, then ShowPicture
 * turns on exactly one of them.
 */
#include "platform/device/ShareSheetView.h"

#include <algorithm>

#include "platform/render/Texture.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

void ShareSheetView::ReadFields(FieldReader& fields)
{
    BRIMVALE_REQUIRED_FIELDS(fields, backdrop, copyButton, folderButton, cancelButton, text, picture, missingPicture);
}

void ShareSheetView::Fill(const std::string& sharedText)
{
    text->SetText(sharedText);
    picture->GameObject()->SetActive(false);
    missingPicture->SetActive(false);
}

void ShareSheetView::ShowPicture(const Texture& sharedPicture)
{
    if (!sharedPicture) {
        missingPicture->SetActive(true);
        return;
    }
    picture->GameObject()->SetActive(true);
    // Fitted into the box with its own proportions.
    const Vector2 box = picture->Transform()->SizeDelta();
    const float w = static_cast<float>(sharedPicture.Width());
    const float h = static_cast<float>(sharedPicture.Height());
    // The smaller ratio keeps both sides inside the box: an 800x400 picture in a 200x200 box gives
    // k = min(0.25, 0.5) = 0.25, so 200x100. A picture smaller than the box is enlarged.
    const float k = std::min(box.x / w, box.y / h);
    picture->Transform()->SetSizeDelta({w * k, h * k});
    picture->SetTexture(sharedPicture);
}
