#include "platform/core/SuspendedFrame.h"

#include <unordered_set>
#include <utility>

namespace {

// Never destroyed: frames that other process-wide state holds are freed by its
// destructors, which may run after this set's would have.
std::unordered_set<SuspendedFrame*>& Live()
{
    static auto* live = new std::unordered_set<SuspendedFrame*>();
    return *live;
}

} // namespace

SuspendedFrame::SuspendedFrame(std::coroutine_handle<> handle) : _handle(handle) { Live().insert(this); }

SuspendedFrame::~SuspendedFrame() { Destroy(); }

void SuspendedFrame::Resume()
{
    Live().erase(this);
    if (auto handle = std::exchange(_handle, {})) {
        handle.resume();
    }
}

void SuspendedFrame::Destroy()
{
    Live().erase(this);
    if (auto handle = std::exchange(_handle, {})) {
        handle.destroy();
    }
}

void SuspendedFrame::DestroyAll()
{
    // One at a time: destroying a frame abandons its own step, which destroys the frames
    // that wait on it and takes them out of the set.
    auto& live = Live();
    while (!live.empty()) {
        (*live.begin())->Destroy();
    }
}

std::size_t SuspendedFrame::Count() { return Live().size(); }
