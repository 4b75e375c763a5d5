/*
 * Shows a long list with few row objects by moving them between indices. Generate sizes the
 * content and returns to the top; from then on Refresh does the work, run by scroll events,
 * LateUpdate and JumpTo. It asks RowWindow for the visible range, pools the rows outside it and
 * binds rows to the indices that lack one. _allRows keeps a handle to each row made from the
 * current template, so that they can be destroyed when the template changes.
 */
#include "platform/ui/RecyclingList.h"

#include <stdexcept>

#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/RecyclingListRow.h"
#include "platform/ui/ScrollRect.h"

void RecyclingList::Generate(int count, const std::string& rowTemplate, RowCallback onBind)
{
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll || !scroll->content) {
        throw std::logic_error("RecyclingList on " + GameObject()->Path() + ": no scroll view with a content");
    }
    Listen();
    // Rows in use go to the pool first: with the same template they are reused below, and with
    // another one _active holds nothing that is about to be destroyed.
    ReleaseAll();
    if (rowTemplate != _template) {
        // Rows of another template cannot be reused.
        for (auto& row : _allRows) {
            if (row) {
                GameObject::Destroy(row->GameObject());
            }
        }
        _allRows.clear();
        _pool.clear();
        _template = rowTemplate;
    }
    _onBind = std::move(onBind);

    float rowHeight = 0;
    if (count > 0) {
        // The first row measures the template's height.
        RecyclingListRow* probe = TakeRow();
        // The probe goes back to the end of the pool, so the Refresh below takes it first and no
        // extra row is made. With a count of 0 no row is created and the height stays 0.
        rowHeight = probe->Transform()->Size().y;
        probe->_index = -1;
        probe->GameObject()->SetActive(false);
        _pool.push_back(probe);
    }
    _window = RowWindow(rowHeight, spacing, count);
    RectTransform* content = scroll->content.Get();
    content->SetSizeDelta({content->SizeDelta().x, _window.ContentLength()});
    scroll->StopMovement();
    scroll->SetScrollPosition(0);
    // Called directly, so that the rows do not depend on the new position raising a change event.
    Refresh();
}

void RecyclingList::JumpTo(int index)
{
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll || _window.Count() == 0) {
        return;
    }
    scroll->StopMovement();
    scroll->SetScrollPosition(_window.CentredPosition(index, scroll->ViewLength()));
    Refresh();
}

void RecyclingList::Clear()
{
    ReleaseAll();
    // A count of 0 makes Refresh return early, so LateUpdate brings no rows back after the list is
    // cleared.
    _window = RowWindow(_window.RowHeight(), spacing, 0);
    _onBind = nullptr;
    if (ScrollRect* scroll = scrollRect.Get(); scroll && scroll->content) {
        RectTransform* content = scroll->content.Get();
        content->SetSizeDelta({content->SizeDelta().x, 0});
    }
}

void RecyclingList::Listen()
{
    // The scroll view may be wired after the list woke; follow the one set now.
    ScrollRect* scroll = scrollRect.Get();
    // Refresh calls this each time, so the usual case must be cheap. A disabled list does not
    // subscribe, because the listener captures this and OnDisable is what removes it.
    if (scroll == _listening.Get() || !IsActiveAndEnabled()) {
        return;
    }
    StopListening();
    if (scroll) {
        _listener = scroll->onValueChanged.AddListener([this](float) { Refresh(); });
        _listening = scroll;
    }
}

void RecyclingList::StopListening()
{
    if (ScrollRect* old = _listening.Get()) {
        old->onValueChanged.RemoveListener(_listener);
    }
    _listening.Reset();
    _listener = 0;
}

void RecyclingList::OnEnable() { Listen(); }

void RecyclingList::OnDisable() { StopListening(); }

void RecyclingList::LateUpdate()
{
    // The view can change size without scrolling; rows follow on the next frame.
    Refresh();
}

void RecyclingList::Refresh()
{
    Listen();
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll || _window.Count() == 0) {
        return;
    }
    const RowWindow::Range range = _window.Visible(scroll->ScrollPosition(), scroll->ViewLength());
    // Leaving rows are pooled before new ones are taken, so one pass can reuse them: when the
    // range moves from [0, 5) to [1, 6), the row of index 0 can serve index 5.
    for (auto it = _active.begin(); it != _active.end();) {
        if (range.Contains(it->first)) {
            ++it;
            continue;
        }
        if (RecyclingListRow* row = it->second.Get()) {
            row->_index = -1;
            row->GameObject()->SetActive(false);
            _pool.push_back(row);
        }
        it = _active.erase(it);
    }
    for (int index = range.First; index < range.End; ++index) {
        // An entry whose row object has been destroyed counts as missing and gets a new row.
        if (auto it = _active.find(index); it != _active.end() && it->second) {
            continue;
        }
        RecyclingListRow* row = TakeRow();
        Place(row, index);
        _active[index] = row;
        // The callback comes last, when the row is active, placed and listed, so it can already
        // read Index().
        if (_onBind) {
            _onBind(index, row);
        }
    }
}

RecyclingListRow* RecyclingList::TakeRow()
{
    while (!_pool.empty()) {
        RecyclingListRow* row = _pool.back().Get();
        _pool.pop_back();
        // Pooled rows may have been destroyed in the meantime; those are dropped and the search
        // goes on.
        if (row && !row->IsDestroyed()) {
            row->GameObject()->SetActive(true);
            return row;
        }
    }
    ::GameObject* object = Templates::Instantiate(_template, scrollRect->content->GameObject());
    auto* row = object->GetComponent<RecyclingListRow>();
    if (!row) {
        // Destroyed before the throw, so that a wrong template leaves no stray object in the
        // content.
        GameObject::Destroy(object);
        throw std::runtime_error("RecyclingList on " + GameObject()->Path() + ": the row template " + _template +
            " has no RecyclingListRow at its root");
    }
    _allRows.emplace_back(row);
    return row;
}

void RecyclingList::Place(RecyclingListRow* row, int index)
{
    row->_index = index;
    RectTransform* t = row->Transform();
    // Rows span the content's width and hang from its top.
    t->SetAnchorMin({0, 1});
    t->SetAnchorMax({1, 1});
    t->SetPivot({0.5f, 1});
    t->SetSizeDelta({0, _window.RowHeight()});
    // y points up here, so the distance from the top is negated: with rows of 100 and a spacing of
    // 10, row 2 sits at -220.
    t->SetAnchoredPosition({0, -_window.RowTop(index)});
}

void RecyclingList::ReleaseAll()
{
    for (auto& [index, handle] : _active) {
        if (RecyclingListRow* row = handle.Get()) {
            row->_index = -1;
            row->GameObject()->SetActive(false);
            _pool.push_back(row);
        }
    }
    _active.clear();
}
