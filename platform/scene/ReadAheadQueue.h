#pragma once

#include "platform/core/BackgroundQueue.h"

// The workers that read templates and decode pictures ahead of their first use. They
// are made at the first request, once the first screens were built from templates, so
// that at the end of the process they finish their jobs and stop before what those jobs
// read is gone.
class ReadAheadQueue {
public:
    static BackgroundQueue& Get();
};
