#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/TextAnchor.h"

class Button;
class GameObject;
class Text;

// The pieces the kits' views are made of, in the program's calm phone look.
class DeviceWidgets {
public:
    static constexpr Color SURFACE = Color::FromBytes(0xFF, 0xFF, 0xFF);
    static constexpr Color BACKGROUND = Color::FromBytes(0xF4, 0xF6, 0xF8);
    static constexpr Color INK = Color::FromBytes(0x1F, 0x29, 0x37);
    static constexpr Color INK_SOFT = Color::FromBytes(0x6B, 0x72, 0x80);
    static constexpr Color LINE = Color::FromBytes(0xD1, 0xD9, 0xE2);
    static constexpr Color ACCENT = Color::FromBytes(0x3B, 0x82, 0xF6);
    static constexpr Color ACCENT_DEEP = Color::FromBytes(0x2F, 0x6F, 0xB5);
    static constexpr Color WARM = Color::FromBytes(0xE9, 0xA2, 0x3B);

    // Fills the parent.
    static void Stretch(GameObject* object);
    // A plain object centred on `position` (reference units from the parent's centre).
    static GameObject* Place(GameObject* parent, const std::string& name, Vector2 position, Vector2 size);
    // A rounded card filled with `color`.
    static GameObject* Card(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
        Color color = SURFACE, float radius = 40);
    // A label filling `parent`; it shrinks to 70% of its size when a text runs long.
    static Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
        Color color = INK, bool bold = false, TextAnchor alignment = TextAnchor::MiddleCenter);
    // A pill button: primary is filled accent with a white label, else outlined.
    static Button* PillButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 position,
        Vector2 size, bool primary);
};
