#include "platform/device/PhotoGalleryView.h"

#include <stdexcept>

#include "platform/device/ViewFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

void PhotoGalleryView::ReadFields(PhotoGalleryView& view, FieldReader& fields)
{
    ViewFields::Require(fields, "title", view.title);
    ViewFields::Require(fields, "cancelButton", view.cancelButton);
    ViewFields::Require(fields, "content", view.content);
    ViewFields::Require(fields, "empty", view.empty);
    ViewFields::Require(fields, "emptyText", view.emptyText);
    if (!fields.Has("item")) {
        fields.Fail("item", "missing: the view needs it");
    }
    view.item = fields.TemplatePath("item");
    view.columns = fields.Int("columns", view.columns);
    if (view.columns < 1) {
        fields.Fail("columns", "must be 1 or more");
    }
    view.spacing = fields.Float("spacing", view.spacing);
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
