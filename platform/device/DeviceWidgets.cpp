/*
 * Builds the visual pieces from scene objects: plain placed boxes, rounded cards, stretched labels
 * and pill buttons. The larger pieces rest on the smaller: a card is a placed object with an
 * outline shape, and a button is a placed object holding cards and a label. Each builder hands
 * back the object or component it made, so the caller can adjust it further.
 */
#include "platform/device/DeviceWidgets.h"

#include "platform/render/FontStyle.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIOutline.h"

void DeviceWidgets::Stretch(GameObject* object)
{
    // Anchors on the parent's opposite corners with no size delta make the object follow the
    // parent's size when that changes.
    auto* t = object->Transform();
    t->SetAnchorMin({0, 0});
    t->SetAnchorMax({1, 1});
    t->SetSizeDelta({0, 0});
    t->SetAnchoredPosition({0, 0});
}

GameObject* DeviceWidgets::Place(GameObject* parent, const std::string& name, Vector2 position, Vector2 size)
{
    GameObject* o = GameObject::Create(name, parent);
    o->Transform()->SetAnchoredPosition(position);
    o->Transform()->SetSizeDelta(size);
    return o;
}

GameObject* DeviceWidgets::Card(
    GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color, float radius)
{
    GameObject* o = Place(parent, name, position, size);
    auto* shape = o->AddComponent<UIOutline>();
    shape->SetColor(color);
    // The band of an outline lies outside its rectangle; the fill alone is the card.
    shape->_cornerRadius = radius;
    shape->_outlineWidth = 0;
    shape->_cornerSegments = 10;
    shape->_fillCenter = true;
    return o;
}

Text* DeviceWidgets::Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
    bool bold, TextAnchor alignment)
{
    GameObject* o = GameObject::Create(name, parent);
    Stretch(o);
    auto* label = o->AddComponent<Text>();
    label->SetText(text);
    label->SetRichText(false);
    label->SetFontSize(size);
    label->SetBestFit(true);
    label->SetMaxSize(size);
    // Integer arithmetic rounds down: a size of 44 gives 308 / 10 = 30.
    label->SetMinSize(size * 7 / 10);
    label->SetLineSpacing(1.2f);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // A label is not a touch target, so it does not take the touch from the button it covers.
    label->SetRaycastTarget(false);
    if (bold) {
        label->SetFontStyle(FontStyle::Bold);
    }
    return label;
}

Button* DeviceWidgets::PillButton(
    GameObject* parent, const std::string& name, const std::string& label, Vector2 position, Vector2 size, bool primary)
{
    // For an outlined button 100 high, the ring's rectangle is 88 high with radius 44; the band of
    // 6 brings it back to 100 and radius 50, matching a primary button.
    constexpr float STROKE = 6;
    GameObject* o = Place(parent, name, position, size);
    UIOutline* shape = nullptr;
    if (primary) {
        shape = Card(o, "Shape", {0, 0}, size, ACCENT, size.y / 2)->GetComponent<UIOutline>();
    } else {
        // Inset by the stroke, since the band is drawn outside the shape's rectangle.
        GameObject* ring =
            Card(o, "Shape", {0, 0}, size - Vector2{2 * STROKE, 2 * STROKE}, ACCENT_DEEP, size.y / 2 - STROKE);
        shape = ring->GetComponent<UIOutline>();
        shape->_outlineWidth = STROKE;
        shape->_fillCenter = false;
        // The ring alone would let touches through its middle.
        Card(ring, "Fill", {0, 0}, ring->Transform()->SizeDelta(), {1, 1, 1, 0}, size.y / 2 - STROKE);
    }
    // Replaces the 10 segments set by Card, on the visible shape only.
    shape->_cornerSegments = 12;
    auto* button = o->AddComponent<Button>();
    button->SetTargetGraphic(shape);
    // Kept clear of the rounded ends, where a long label would touch the outline.
    Label(o, "Label", label, 44, primary ? SURFACE : ACCENT_DEEP, true)->Transform()->SetSizeDelta({-size.y / 2, 0});
    return button;
}
