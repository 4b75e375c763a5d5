#include "platform/scene/ReadAheadQueue.h"

BackgroundQueue& ReadAheadQueue::Get()
{
    // Two, so that the pictures of one template decode side by side.
    static BackgroundQueue queue(2);
    return queue;
}
