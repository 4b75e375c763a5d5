/*
 * Passes document database calls through to the references and queries it is given, adapting only
 * how failure is reported. Both kinds of write go through Succeeded, which turns an exception into
 * false, while reads return the database's own task, so their failures reach the caller's await.
 */
#include "online/FirestoreService.h"

#include <memory>

#include "platform/core/TaskCompletionSource.h"

namespace {

// A failed write is only ever reported as false: nothing is raised or logged.
Task<bool> Succeeded(Task<void> write)
{
    try {
        co_await write;
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace

Task<bool> FirestoreService::SetAsync(const DocumentReference& document, const DataMap& data)
{
    return Succeeded(document.SetAsync(data));
}

Task<bool> FirestoreService::UpdateAsync(const DocumentReference& document, const DataMap& data)
{
    return Succeeded(document.UpdateAsync(data));
}

Task<Task<DocumentReference>> FirestoreService::AddAsync(const CollectionReference& collection, const DataMap& data)
{
    auto add = collection.AddAsync(data);
    auto finished = std::make_shared<TaskCompletionSource<Task<DocumentReference>>>();
    // The finished add is itself the result, even when it failed, so awaiting the outer task does
    // not raise the add's failure. The captured copies keep both tasks available until then.
    add.OnCompleted([finished, add] { finished->TrySetResult(add); });
    return finished->GetTask();
}

Task<DocumentSnapshot> FirestoreService::GetDocumentSnapshotAsync(const DocumentReference& document)
{
    return document.GetSnapshotAsync();
}

Task<QuerySnapshot> FirestoreService::GetQuerySnapshotAsync(const DocumentQuery& query)
{
    return query.GetSnapshotAsync();
}
