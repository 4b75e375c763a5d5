#pragma once

#include <memory>
#include <vector>

#include "platform/reactive/IDisposable.h"

// A group of disposables ended together. An owner holds one and disposes it when it
// goes, which ends everything tied to its life.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override = default;

    // Once the group is disposed, whatever is added is disposed at once.
    void Add(std::shared_ptr<IDisposable> item);
    // Disposes every member in the order added.
    void Dispose() override;
    bool IsDisposed() const { return _disposed; }

private:
    std::vector<std::shared_ptr<IDisposable>> _items;
    bool _disposed = false;
};
