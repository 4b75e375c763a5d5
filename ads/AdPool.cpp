#include "ads/AdPool.h"

AdPool& AdPool::instance()
{
    // Never destroyed: its ads hold kit objects that the kit thread may still answer for.
    static AdPool* pool = new AdPool();
    return *pool;
}
