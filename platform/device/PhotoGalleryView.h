#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class RawImage;
class Text;

// The gallery's grid of pictures, from its template; the gallery lists the folder
// into it and binds its buttons. Each tile is a template of its own, laid out in
// `columns` from the top, `spacing` apart.
class PhotoGalleryView : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/PhotoGallery";

    Handle<Text> title;
    Handle<Button> cancelButton;
    // What scrolls; it grows with each tile.
    Handle<::GameObject> content;
    // Shown instead of the tiles when the folder has no pictures.
    Handle<::GameObject> empty;
    // Its text runs on with the folder's name.
    Handle<Text> emptyText;
    std::string item;
    int columns = 3;
    float spacing = 16;

    void ReadFields(FieldReader& fields);

    // The tile of the next picture, named "Item<index>", its button on the same object.
    RawImage& AddItem();
    void ShowEmpty(const std::string& folder);

private:
    int _items = 0;
};
