#pragma once

#include <memory>
#include <string>

#include "platform/cloud/DocumentMapping.h"
#include "platform/cloud/DocumentValue.h"
#include "platform/core/Task.h"

class CollectionReference;
class DocumentDatabase;
class DocumentSnapshot;

// A document, by collection path and id; it need not exist.
class DocumentReference {
public:
    DocumentReference(std::shared_ptr<DocumentDatabase> database, std::string collectionPath, std::string id);

    const std::string& Id() const { return _id; }
    const std::string& CollectionPath() const { return _collectionPath; }
    std::string Path() const { return _collectionPath + "/" + _id; }

    CollectionReference Collection(const std::string& name) const;

    // Replaces the whole content: fields absent from `data` are removed.
    Task<void> SetAsync(DataMap data) const;
    template <MappedDocument T>
    Task<void> SetAsync(const T& object) const
    {
        return SetAsync(T::Mapping().ToData(object));
    }
    // Changes the named fields of an existing document; fails when it does not exist.
    Task<void> UpdateAsync(DataMap fields) const;
    // A snapshot also when the document does not exist.
    Task<DocumentSnapshot> GetSnapshotAsync() const;

private:
    std::shared_ptr<DocumentDatabase> _database;
    std::string _collectionPath;
    std::string _id;
};
