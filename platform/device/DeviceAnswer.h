#pragma once

#include <functional>
#include <memory>

// How the kits answer: never inside the call that asked, always on the main thread in
// a later frame, through the main-thread queue, after at least `delaySeconds` of
// engine time (a phone's system answers when it is ready, not at once).
class DeviceAnswer {
public:
    static void Later(double delaySeconds, std::function<void()> answer);

    // Wraps a callback so that it runs at most once, however often it is called.
    template <typename... Args>
    static std::function<void(Args...)> Once(std::function<void(Args...)> callback)
    {
        auto slot = std::make_shared<std::function<void(Args...)>>(std::move(callback));
        return [slot](Args... args) {
            auto f = std::move(*slot);
            *slot = nullptr;
            if (f) {
                f(args...);
            }
        };
    }
};
