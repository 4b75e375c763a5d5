#pragma once

#include <limits>
#include <memory>
#include <string>

#include "platform/core/Task.h"

class DocumentDatabase;
class QuerySnapshot;

// A query on one collection: ordered by one field, highest first, with a limit.
// Documents without that field are not in its result.
class DocumentQuery {
public:
    DocumentQuery(std::shared_ptr<DocumentDatabase> database, std::string collectionPath, std::string field);

    // At most `count` documents; throws std::invalid_argument for a negative count.
    DocumentQuery Limit(int count) const;
    Task<QuerySnapshot> GetSnapshotAsync() const;
    // Readies the database for this query without reading it for the caller.
    Task<void> ReadAheadAsync() const;

private:
    std::shared_ptr<DocumentDatabase> _database;
    std::string _collectionPath;
    std::string _field;
    int _limit = std::numeric_limits<int>::max();
};
