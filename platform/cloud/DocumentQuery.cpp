/*
 * Describes a query as a plain value and runs it through the database, wrapping each row found in
 * a snapshot that carries its own reference.
 */
#include "platform/cloud/DocumentQuery.h"

#include <stdexcept>

#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/QuerySnapshot.h"

DocumentQuery::DocumentQuery(std::shared_ptr<DocumentDatabase> database, std::string collectionPath, std::string field)
    : _database(std::move(database)), _collectionPath(std::move(collectionPath)), _field(std::move(field))
{
    if (_field.empty()) {
        throw std::invalid_argument("a query needs a field to order by");
    }
}

DocumentQuery DocumentQuery::Limit(int count) const
{
    if (count < 0) {
        throw std::invalid_argument("a query's limit cannot be negative");
    }
    // Works on a copy, so the query it is called on keeps its limit. The last call wins:
    // Limit(10).Limit(50) asks for 50.
    DocumentQuery q = *this;
    q._limit = count;
    return q;
}

Task<QuerySnapshot> DocumentQuery::GetSnapshotAsync() const
{
    // The coroutine's own copy keeps the database and the strings alive across the await, even if
    // the query was a temporary that is gone by then.
    auto self = *this;
    auto found = co_await self._database->QueryDescending(self._collectionPath, self._field, self._limit);
    std::vector<DocumentSnapshot> documents;
    documents.reserve(found.size());
    for (auto& d : found) {
        documents.emplace_back(DocumentReference(self._database, self._collectionPath, d.id), std::move(d.data));
    }
    co_return QuerySnapshot(std::move(documents));
}

Task<void> DocumentQuery::ReadAheadAsync() const { return _database->ReadAhead(_collectionPath, _field, _limit); }
