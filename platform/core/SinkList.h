#pragma once

#include <functional>
#include <map>
#include <mutex>

// Listeners that tests and tools attach to a log, by id. Callable from any thread; a
// sink runs outside the lock, so it may add or remove sinks itself.
template <typename... Args>
class SinkList {
public:
    using Sink = std::function<void(Args...)>;

    int Add(Sink sink)
    {
        std::lock_guard lock(_mutex);
        const int id = _next++;
        _sinks.emplace(id, std::move(sink));
        return id;
    }

    void Remove(int id)
    {
        std::lock_guard lock(_mutex);
        _sinks.erase(id);
    }

    void Invoke(Args... args)
    {
        std::map<int, Sink> sinks;
        {
            std::lock_guard lock(_mutex);
            sinks = _sinks;
        }
        for (auto& [id, sink] : sinks) {
            sink(args...);
        }
    }

private:
    std::mutex _mutex;
    int _next = 1;
    std::map<int, Sink> _sinks;
};
