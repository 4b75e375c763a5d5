/*
 * Declares the implementation of IFirestoreService that works directly on the references passed
 * in. It has no fields of its own, so one call leaves nothing behind for the next.
 */
#pragma once

#include "frame/RepositoryImpl.h"
#include "online/IFirestoreService.h"

class FirestoreService : public RepositoryImpl, public IFirestoreService {
public:
    Task<bool> SetAsync(const DocumentReference& document, const DataMap& data) override;
    Task<bool> UpdateAsync(const DocumentReference& document, const DataMap& data) override;
    Task<Task<DocumentReference>> AddAsync(const CollectionReference& collection, const DataMap& data) override;
    Task<DocumentSnapshot> GetDocumentSnapshotAsync(const DocumentReference& document) override;
    Task<QuerySnapshot> GetQuerySnapshotAsync(const DocumentQuery& query) override;
};
