/*
 * Turns pointer drags and scrolling into the movement of a column of items. Awake makes the
 * templated items, if there are any, and Start lays the column out and sets _laidOut, which Update
 * and most pointer handlers wait for. The scroller holds the position and decides which item is
 * centred; Apply copies that position onto the transforms.
 */
#include "platform/ui/SnapWheel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/EngineTime.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/IWheelItem.h"

void SnapWheel::ReadFields(FieldReader& fields)
{
    fields.Ref("content", content);
    itemSize = fields.Float("itemSize", itemSize);
    itemTemplate = fields.TemplatePath("itemTemplate");
    if (const auto* range = fields.Raw("range")) {
        const bool pair = range->is_array() && range->size() == 2 && (*range)[0].is_number_integer() &&
            (*range)[1].is_number_integer();
        const long long first = pair ? (*range)[0].get<long long>() : 0;
        const long long last = pair ? (*range)[1].get<long long>() : -1;
        if (!pair || first > last) {
            fields.Fail("range", "expected [first, last], two whole numbers, first not above last");
        }
        // Both ends count, so the limit is on the difference: 0 to 999 is 1000 items and passes, 0
        // to 1000 is 1001 and fails.
        if (last - first >= MAX_ITEMS || first < -MAX_ITEMS || last > MAX_ITEMS) {
            fields.Fail("range", "more than " + std::to_string(MAX_ITEMS) + " items, or values beyond it");
        }
        rangeFirst = static_cast<int>(first);
        rangeLast = static_cast<int>(last);
    }
    // Both sides are true when neither field is given, since the default range of 0 to -1 is
    // empty. The message names the field that came without its partner.
    if (itemTemplate.empty() != (rangeFirst > rangeLast)) {
        fields.Fail(itemTemplate.empty() ? "range" : "itemTemplate", "an item template and a range go together");
    }
    SetStartingItem(fields.Int("startingItem", StartingItem()));
}

void SnapWheel::Awake()
{
    _scroller.onCentred = [this](int index) { onCentred.Invoke(index); };
    MakeItems();
}

std::vector<::GameObject*> SnapWheel::Items()
{
    MakeItems();
    ::GameObject* holder = Content()->GameObject();
    std::vector<::GameObject*> items;
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        items.push_back(holder->Child(i));
    }
    return items;
}

void SnapWheel::MakeItems()
{
    if (_itemsMade || itemTemplate.empty()) {
        return;
    }
    // Once only, also when an owner asks for the items before the wheel wakes.
    _itemsMade = true;
    // The widest number sets the padding, with the sign left out: -5 to 12 gives two digits, so
    // the names end in "-05" up to "12".
    const std::size_t digits = std::to_string(std::max(std::abs(rangeFirst), std::abs(rangeLast))).size();
    ::GameObject* holder = Content()->GameObject();
    for (int value = rangeFirst; value <= rangeLast; ++value) {
        auto item = Templates::Build(itemTemplate);
        std::string number = std::to_string(std::abs(value));
        number.insert(0, digits - std::min(digits, number.size()), '0');
        item->SetName(item->Name() + (value < 0 ? "-" : "") + number);
        // The parts get their value before the item joins the holder.
        for (IWheelItem* part : item->GetComponents<IWheelItem>()) {
            part->SetWheelValue(value);
        }
        ::GameObject::Attach(std::move(item), holder);
    }
}

void SnapWheel::Start() { Layout(); }

RectTransform* SnapWheel::Content() const
{
    RectTransform* c = content.Get();
    return c ? c : Transform();
}

void SnapWheel::Layout()
{
    ::GameObject* holder = Content()->GameObject();
    const int count = static_cast<int>(holder->ChildCount());
    float size = itemSize;
    // Without a set size the first child's height serves for the whole column, so items of other
    // heights are still spaced by it.
    if (size <= 0 && count > 0) {
        size = holder->Child(0)->Transform()->Size().y;
    }
    for (int i = 0; i < count; ++i) {
        RectTransform* item = holder->Child(static_cast<std::size_t>(i))->Transform();
        item->SetAnchorMin({0.5f, 0.5f});
        item->SetAnchorMax({0.5f, 0.5f});
        // Counted down from the middle: with a size of 80, item 2 sits at y -160. The x of each
        // item is kept.
        item->SetAnchoredPosition({item->AnchoredPosition().x, -i * size});
    }
    _laidOut = true;
    // The scroller needs the size and count before JumpTo can place an index.
    _scroller.SetItems(size, count);
    _scroller.JumpTo(_startingItem);
    Apply();
}

void SnapWheel::SetStartingItem(int index)
{
    // Before the layout the index is only stored, and Layout jumps to it later.
    _startingItem = index;
    if (_laidOut) {
        _scroller.JumpTo(index);
        Apply();
    }
}

float SnapWheel::PointerY(const PointerEventData& eventData) const
{
    // Measured in the wheel's own space, in the units of the item size. The content's space would
    // not do, as it moves with the drag.
    return Transform()->LocalToScreen().Inverse().Apply(eventData.position).y;
}

void SnapWheel::OnBeginDrag(PointerEventData& eventData)
{
    if (_laidOut && IsActiveAndEnabled()) {
        _scroller.BeginDrag(PointerY(eventData));
    }
}

void SnapWheel::OnDrag(PointerEventData& eventData)
{
    if (_laidOut && IsActiveAndEnabled()) {
        _scroller.Drag(PointerY(eventData));
        Apply();
    }
}

void SnapWheel::OnEndDrag(PointerEventData& eventData)
{
    (void)eventData;
    // Has no check like the other handlers, so a drag still ends if the wheel was disabled
    // halfway.
    _scroller.EndDrag();
}

void SnapWheel::OnScroll(PointerEventData& eventData, Vector2 wheel)
{
    (void)eventData;
    if (_laidOut && IsActiveAndEnabled()) {
        // Nothing moves on screen here; the next Update steps the scroller and applies it.
        _scroller.Scroll(wheel.y);
    }
}

void SnapWheel::Update()
{
    if (!_laidOut) {
        return;
    }
    _scroller.Step(static_cast<float>(EngineTime::DeltaTime()));
    Apply();
}

void SnapWheel::Apply()
{
    // Moving the content up by one item brings the next item to the middle.
    if (RectTransform* c = content.Get()) {
        // With a size of 80 and a position of 160, item 2 at -160 lands on 0, the middle.
        c->SetAnchoredPosition({c->AnchoredPosition().x, _scroller.Position()});
        return;
    }
    ::GameObject* holder = GameObject();
    // Without a content the items move one by one, because moving this object would move the wheel
    // itself. The size comes from the grid, as itemSize may be 0.
    const float size = _scroller.Grid().ItemSize();
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        RectTransform* item = holder->Child(i)->Transform();
        item->SetAnchoredPosition({item->AnchoredPosition().x, _scroller.Position() - static_cast<float>(i) * size});
    }
}
