#pragma once

#include <functional>

// How the kits answer: never inside the call that asked, always on the main thread in
// a later frame, through the main-thread queue, after at least `delaySeconds` of
// engine time (a phone's system answers when it is ready, not at once).
class DeviceAnswer {
public:
    static void Later(double delaySeconds, std::function<void()> answer);
};
