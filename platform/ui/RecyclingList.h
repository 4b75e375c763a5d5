#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RowWindow.h"

class RecyclingListRow;
class ScrollRect;

// A long list of equal rows in a scroll view where only the rows in view exist. Rows
// come from a row template; those scrolled out of view go to a pool and come back for
// other indices, and the callback fills a row each time it takes an index.
class RecyclingList : public Component {
public:
    using RowCallback = std::function<void(int index, RecyclingListRow* row)>;

    // The scroll view; its content holds the rows.
    Handle<ScrollRect> scrollRect;
    float spacing = 0;

    // Replaces every row by `count` rows of `rowTemplate` from the top. The template's
    // root carries a RecyclingListRow (or a component derived from it); its height is
    // the row height.
    void Generate(int count, const std::string& rowTemplate, RowCallback onBind);
    // Scrolls so that row `index` sits in the middle, or as near as the ends allow.
    void JumpTo(int index);
    // Removes every row; the pool is kept for the next rows of the same template.
    void Clear();

    int Count() const { return _window.Count(); }
    // The rows in view, by index.
    const std::map<int, Handle<RecyclingListRow>>& ActiveRows() const { return _active; }
    // Every row object made so far, in view or pooled.
    int CreatedRowCount() const { return static_cast<int>(_allRows.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Refresh();
    void Listen();
    void StopListening();
    RecyclingListRow* TakeRow();
    void Place(RecyclingListRow* row, int index);
    void ReleaseAll();

    RowWindow _window;
    std::string _template;
    RowCallback _onBind;
    std::map<int, Handle<RecyclingListRow>> _active;
    std::vector<Handle<RecyclingListRow>> _pool;
    std::vector<Handle<RecyclingListRow>> _allRows;
    Handle<ScrollRect> _listening;
    int _listener = 0;
};
