#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IScrollHandler.h"
#include "platform/ui/SnapScroller.h"
#include "platform/ui/UiEvent.h"

class FieldReader;
class RectTransform;

// A vertical wheel of items, one of which rests in the middle. The items are the
// children of the content, first at the top; the wheel lays them out one item size
// apart and moves the content. After a drag it glides to the nearest item.
//
// With an item template and a range, the wheel makes one item for each value of the
// range, in order, named after the template's root and the value ("H" and 7 make
// "H07" in a range up to 23), and hands the value to the item's IWheelItem parts.
class SnapWheel : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IScrollHandler {
public:
    // A range is written by hand; this many items means a mistake.
    static constexpr int MAX_ITEMS = 1000;

    // Holds the items; its anchors and pivot sit in the middle of the wheel. When not
    // set, the wheel's own object holds them.
    Handle<RectTransform> content;
    // The distance from one item to the next; 0 takes the first item's height.
    float itemSize = 0;
    // The template of one item ("Prefabs/Popup/Timer/HourItem"); none keeps the
    // content's own children.
    std::string itemTemplate;
    // The first and the last value, both included.
    int rangeFirst = 0;
    int rangeLast = -1;
    // Raised with the index of the item in the middle whenever that changes, and when
    // the wheel comes to rest.
    UiEvent<int> onCentred;

    // The item to rest on at the start; once running, the wheel moves there at once.
    void SetStartingItem(int index);
    int StartingItem() const { return _startingItem; }
    // The item in the middle now; -1 without items.
    int CentredItem() const { return _scroller.CentredItem(); }
    bool IsAtRest() const { return _scroller.IsAtRest(); }
    int ItemCount() const { return _scroller.Grid().Count(); }
    // The item objects in wheel order, made from the range first when there is one.
    std::vector<::GameObject*> Items();

    void ReadFields(FieldReader& fields);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData, Vector2 wheel) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    RectTransform* Content() const;
    void MakeItems();
    void Layout();
    float PointerY(const PointerEventData& eventData) const;
    void Apply();

    SnapScroller _scroller;
    int _startingItem = 0;
    bool _laidOut = false;
    bool _itemsMade = false;
};
