/*
 * Names one document by collection path and id, and passes its reads and writes to the database
 * under that pair.
 */
#include "platform/cloud/DocumentReference.h"

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentSnapshot.h"

DocumentReference::DocumentReference(
    std::shared_ptr<DocumentDatabase> database, std::string collectionPath, std::string id)
    : _database(std::move(database)), _collectionPath(std::move(collectionPath)), _id(std::move(id))
{
    // Checks the member, since the parameter has already been moved from.
    CollectionReference::CheckSegment(_id, "document id");
}

CollectionReference DocumentReference::Collection(const std::string& name) const
{
    // Checked before joining: afterwards a separator inside the name would look like part of the
    // path.
    CollectionReference::CheckSegment(name, "collection name");
    return CollectionReference(_database, Path() + "/" + name);
}

Task<void> DocumentReference::SetAsync(DataMap data) const
{
    return _database->Set(_collectionPath, _id, std::move(data));
}

Task<void> DocumentReference::UpdateAsync(DataMap fields) const
{
    return _database->Update(_collectionPath, _id, std::move(fields));
}

Task<DocumentSnapshot> DocumentReference::GetSnapshotAsync() const
{
    // After the await only this copy is used, so the reference may be destroyed meanwhile. An
    // empty result goes into the snapshot and is not thrown here.
    auto self = *this;
    auto data = co_await self._database->Get(self._collectionPath, self._id);
    co_return DocumentSnapshot(self, std::move(data));
}
