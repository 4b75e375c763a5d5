#pragma once

#include <functional>
#include <map>

// A list of listeners called in the order added, as buttons and widgets raise them.
// A listener may add or remove listeners while it runs; the change counts from the
// next Invoke.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener)
    {
        const int id = _next++;
        _listeners.emplace(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) { _listeners.erase(id); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const
    {
        auto listeners = _listeners;
        for (auto& [id, listener] : listeners) {
            listener(args...);
        }
    }

private:
    int _next = 1;
    std::map<int, Listener> _listeners;
};
