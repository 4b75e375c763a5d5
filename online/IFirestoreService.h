#pragma once

#include "frame/IRepository.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/DocumentValue.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/Task.h"

// The document database's reads and writes as awaitable steps whose results arrive on
// the main thread. It keeps no state: each call names what it works on.
class IFirestoreService : public virtual IRepository {
public:
    // True when the whole content was replaced, false when the write failed.
    virtual Task<bool> SetAsync(const DocumentReference& document, const DataMap& data) = 0;
    // True when the named fields were changed, false when the write failed.
    virtual Task<bool> UpdateAsync(const DocumentReference& document, const DataMap& data) = 0;
    // The finished add; reading its result gives the new reference or raises its failure.
    virtual Task<Task<DocumentReference>> AddAsync(const CollectionReference& collection, const DataMap& data) = 0;
    // Raises a failed read at the caller's await; a missing document is not a failure.
    virtual Task<DocumentSnapshot> GetDocumentSnapshotAsync(const DocumentReference& document) = 0;
    virtual Task<QuerySnapshot> GetQuerySnapshotAsync(const DocumentQuery& query) = 0;
};
