#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class RawImage;
class Text;
class Texture;

// The share sheet's view, from its template; the share sheet binds its buttons.
class ShareSheetView : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/ShareSheet";

    // The dimmed part around the card.
    Handle<Button> backdrop;
    Handle<Button> copyButton;
    Handle<Button> folderButton;
    Handle<Button> cancelButton;
    Handle<Text> text;
    // Its size in the template is the box the picture is fitted into.
    Handle<RawImage> picture;
    Handle<::GameObject> missingPicture;

    void ReadFields(FieldReader& fields);

    // The text, with neither the picture nor its missing label until the picture is read.
    void Fill(const std::string& sharedText);
    // A null picture shows the missing picture's label in its place.
    void ShowPicture(const Texture& sharedPicture);
};
