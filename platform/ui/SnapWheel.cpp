#include "platform/ui/SnapWheel.h"

#include "platform/core/EngineTime.h"
#include "platform/scene/GameObject.h"

void SnapWheel::Awake()
{
    _scroller.onCentred = [this](int index) { onCentred.Invoke(index); };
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
    if (size <= 0 && count > 0) {
        size = holder->Child(0)->Transform()->Size().y;
    }
    for (int i = 0; i < count; ++i) {
        RectTransform* item = holder->Child(static_cast<std::size_t>(i))->Transform();
        item->SetAnchorMin({0.5f, 0.5f});
        item->SetAnchorMax({0.5f, 0.5f});
        item->SetAnchoredPosition({item->AnchoredPosition().x, -i * size});
    }
    _laidOut = true;
    _scroller.SetItems(size, count);
    _scroller.JumpTo(_startingItem);
    Apply();
}

void SnapWheel::SetStartingItem(int index)
{
    _startingItem = index;
    if (_laidOut) {
        _scroller.JumpTo(index);
        Apply();
    }
}

float SnapWheel::PointerY(const PointerEventData& eventData) const
{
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
    _scroller.EndDrag();
}

void SnapWheel::OnScroll(PointerEventData& eventData, Vector2 wheel)
{
    (void)eventData;
    if (_laidOut && IsActiveAndEnabled()) {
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
        c->SetAnchoredPosition({c->AnchoredPosition().x, _scroller.Position()});
        return;
    }
    ::GameObject* holder = GameObject();
    const float size = _scroller.Grid().ItemSize();
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        RectTransform* item = holder->Child(i)->Transform();
        item->SetAnchoredPosition({item->AnchoredPosition().x, _scroller.Position() - static_cast<float>(i) * size});
    }
}
