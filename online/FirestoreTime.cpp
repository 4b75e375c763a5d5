/*
 * Obtains the time by stamping one fixed document and reading the stamp back. GetDateTime drives
 * the sequence: it takes the single permit, runs SetTime, and runs GetTime only if the write
 * succeeded. The permit and the database handle belong to one process-wide instance, so
 * simultaneous callers queue.
 */
#include "online/FirestoreTime.h"

#include <exception>

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/core/Async.h"
#include "platform/core/TimeoutException.h"

namespace {

DocumentReference ServerTimeDocument(const std::shared_ptr<DocumentDatabase>& db)
{
    return db->Collection("Server").Document("ServerTime");
}

} // namespace

FirestoreTime::FirestoreTime() : _db(DocumentDatabase::DefaultInstance()) {}

FirestoreTime& FirestoreTime::Instance()
{
    static FirestoreTime* instance = new FirestoreTime(); // lives for the process
    return *instance;
}

Task<bool> FirestoreTime::SetTime()
{
    DataMap data;
    // This is a placeholder that the database server fills in, so the device's clock has no part
    // in the stored value.
    data.emplace("Timestamp", DocumentValue::ServerTimestamp());
    try {
        co_await ServerTimeDocument(_db).SetAsync(std::move(data));
        co_return true;
    } catch (...) {
        co_return false;
    }
}

Task<DateTime> FirestoreTime::GetTime()
{
    auto snapshot = co_await ServerTimeDocument(_db).GetSnapshotAsync();
    auto data = snapshot.ToDictionary();
    auto it = data.find("Timestamp");
    if (it == data.end()) {
        co_return DateTime::Now();
    }
    // Anything but a timestamp, an unresolved one included, fails the read.
    co_return DateTime(it->second.AsTimestamp().ToTicks());
}

Task<DateTime> FirestoreTime::GetDateTime()
{
    auto& self = Instance();
    // Without the permit, two requests could overlap and one could read back the stamp written by
    // the other.
    co_await self.semaphoreSlim.WaitAsync();
    std::exception_ptr failure;
    DateTime result;
    try {
        bool written = false;
        try {
            // SetTime turns its own failures into false, so the timeout is the exception expected
            // here. Write and read each get 5 seconds, about 10 in all once the permit is held.
            written = co_await Async::Timeout(self.SetTime(), REQUEST_TIMEOUT_SECONDS);
        } catch (const TimeoutException&) {
            written = false;
        }
        if (!written) {
            result = DateTime::Now();
        } else {
            bool givenUp = false;
            try {
                // Only a timeout falls back to the device's clock; any other read failure goes to
                // the outer handler and on to the caller.
                result = co_await Async::Timeout(self.GetTime(), REQUEST_TIMEOUT_SECONDS);
            } catch (const TimeoutException&) {
                givenUp = true;
            }
            if (givenUp) {
                result = DateTime::Now();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Released outside the handlers, so success and failure both pass here before the result or
    // the exception leaves.
    self.semaphoreSlim.Release();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}
