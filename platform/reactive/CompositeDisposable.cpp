#include "platform/reactive/CompositeDisposable.h"

void CompositeDisposable::Add(std::shared_ptr<IDisposable> item)
{
    if (!item) {
        return;
    }
    if (_disposed) {
        item->Dispose();
        return;
    }
    _items.push_back(std::move(item));
}

void CompositeDisposable::Dispose()
{
    if (_disposed) {
        return;
    }
    _disposed = true;
    // A member's dispose may add to the group; that lands in the disposed branch of Add.
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items) {
        item->Dispose();
    }
}
