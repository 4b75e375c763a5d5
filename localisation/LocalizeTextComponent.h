#pragma once

#include <string>

#include "localisation/EnumLocalizeName.h"
#include "localisation/LocalizeComponent.h"

class FieldReader;

// The shared part of the text components: a text id by name, looked up on each draw.
// The kinds differ only in the text widget they drive.
class LocalizeTextComponent : public LocalizeComponent {
public:
    void ReadFields(FieldReader& fields);

    // The name of a text id, as the template writes it.
    std::string textName;

    void ShowText();
    void ChangeTextName(const std::string& name);
    void ChangeTextName(EnumLocalizeName enumLocalizeName);

protected:
    void Draw() override { ShowText(); }
    // Puts the text on the widget of this kind; nothing when the object has none.
    virtual void SetWidgetText(const std::string& text) = 0;
};
