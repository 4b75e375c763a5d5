/*
 * Lays out a scrolling grid of picture tiles, one for each call. ReadFields has to run first,
 * since it supplies the tile template, the column count and the spacing that AddItem works from.
 * AddItem keeps a running index, from which both the tile's place and the height of the scrolled
 * content follow.
 */
#include "platform/device/PhotoGalleryView.h"

#include <stdexcept>

#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

void PhotoGalleryView::ReadFields(FieldReader& fields)
{
    BRIMVALE_REQUIRED_FIELDS(fields, title, cancelButton, content, empty, emptyText);
    if (!fields.Has("item")) {
        fields.Fail("item", "missing: the view needs it");
    }
    item = fields.TemplatePath("item");
    columns = fields.Int("columns", columns);
    // AddItem divides by this count, so 0 would be a division by zero.
    if (columns < 1) {
        fields.Fail("columns", "must be 1 or more");
    }
    spacing = fields.Float("spacing", spacing);
}

RawImage& PhotoGalleryView::AddItem()
{
    const int index = _items++;
    ::GameObject* tile = Templates::Instantiate(item, content.Get());
    tile->SetName("Item" + std::to_string(index));
    auto* image = tile->GetComponent<RawImage>();
    if (!image || !tile->GetComponent<Button>()) {
        ::GameObject::Destroy(tile);
        throw std::runtime_error("assets/" + item + ".json: a tile needs a RawImage and a Button");
    }
    // Rows from the top, the columns centred on the grid.
    const Vector2 size = tile->Transform()->SizeDelta();
    // With 3 columns, spacing 16 and tiles of 200 x 200, index 4 is row 1, column 1: x is (1 - 1)
    // * 216 = 0, y is -216, and the content becomes 2 * 216 - 16 = 416 high.
    const int row = index / columns;
    const int column = index % columns;
    const float middle = static_cast<float>(columns - 1) / 2;
    tile->Transform()->SetAnchoredPosition(
        {(static_cast<float>(column) - middle) * (size.x + spacing), -static_cast<float>(row) * (size.y + spacing)});
    content->Transform()->SetSizeDelta({0, static_cast<float>(row + 1) * (size.y + spacing) - spacing});
    return *image;
}

void PhotoGalleryView::ShowEmpty(const std::string& folder)
{
    // Woken first, so that the text is in the system's language before the folder joins it.
    empty->SetActive(true);
    emptyText->SetText(emptyText->GetText() + folder);
}
