#pragma once

#include <memory>

// A non-owning reference to an object or a component. It reads as null once its
// target has been destroyed, so late callbacks never touch a dead object.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target), _life(target ? target->Lifetime() : std::weak_ptr<const void>()) {}
    template <typename U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get()))
    {}

    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset()
    {
        _target = nullptr;
        _life.reset();
    }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _life;
};
