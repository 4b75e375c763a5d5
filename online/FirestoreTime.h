#pragma once

#include <memory>

#include "data/DateTime.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/AsyncSemaphore.h"
#include "platform/core/Task.h"

// The database server's clock, read by writing a server timestamp and reading it back.
// Requests run one at a time.
class FirestoreTime {
public:
    // How long each of the write and the read may take before the request is given up
    // and the device's clock is used; a request that never answers would otherwise
    // hold the permit, and every later check with it.
    static constexpr double REQUEST_TIMEOUT_SECONDS = 5.0;

    // The server's time in universal time, or the device's local time when the write
    // fails or a step is given up. A failed read raises, after the permit is released.
    static Task<DateTime> GetDateTime();

    static FirestoreTime& Instance();

    // True when the server timestamp was written.
    Task<bool> SetTime();
    // "Timestamp" read back; the local time when the document lacks it.
    Task<DateTime> GetTime();

    AsyncSemaphore semaphoreSlim{1};

private:
    FirestoreTime();
    std::shared_ptr<DocumentDatabase> _db;
};
