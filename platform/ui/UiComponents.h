#pragma once

// Registers the interface's component types for templates. The program calls it once
// at start-up, before the first template is built.
class FieldReader;
class Text;

class UiComponents {
public:
    static void Register();
    // The label's fields, shared by every kind of label.
    static void ReadText(Text& text, FieldReader& fields);
};
