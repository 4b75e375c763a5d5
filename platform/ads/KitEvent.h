#pragma once

#include <functional>
#include <map>
#include <mutex>

// An event of a kit object. Handlers are attached and detached on the main thread and
// raised on the kit thread, so the list is guarded; a handler detached before the
// event is raised is not called.
template <typename... Args>
class KitEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler)
    {
        std::lock_guard lock(_mutex);
        int id = _next++;
        _handlers.emplace(id, std::move(handler));
        return id;
    }

    void Remove(int id)
    {
        std::lock_guard lock(_mutex);
        _handlers.erase(id);
    }

    void Invoke(Args... args) const
    {
        std::map<int, Handler> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _handlers;
        }
        for (auto& [id, handler] : handlers) {
            handler(args...);
        }
    }

private:
    mutable std::mutex _mutex;
    int _next = 1;
    std::map<int, Handler> _handlers;
};
