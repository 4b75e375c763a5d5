/*
 * Checks a slash-separated path once, when the reference is made, and derives document references
 * and queries from it. Of its methods, only AddAsync sends anything to the database.
 */
#include "platform/cloud/CollectionReference.h"

#include <stdexcept>

#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"

CollectionReference::CollectionReference(std::shared_ptr<DocumentDatabase> database, std::string path)
    : _database(std::move(database)), _path(std::move(path))
{
    // A path is name, or name/id/name and so on; each part is checked.
    std::size_t start = 0;
    // Counts the parts from 0: even ones name collections and odd ones documents, so a
    // collection's path must end on an even index. "a/b/c" ends on 2 and passes, while "a/b" ends
    // on 1 and is refused.
    std::size_t index = 0;
    for (;;) {
        auto slash = _path.find('/', start);
        CheckSegment(_path.substr(start, slash == std::string::npos ? std::string::npos : slash - start),
            index % 2 == 0 ? "collection name" : "document id");
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
        ++index;
    }
    if (index % 2 != 0) {
        throw std::invalid_argument("\"" + _path + "\" names a document, not a collection");
    }
}

void CollectionReference::CheckSegment(const std::string& segment, const char* what)
{
    if (segment.empty() || segment == "." || segment == ".." || segment.find('/') != std::string::npos) {
        throw std::invalid_argument(std::string("\"") + segment + "\" is not a valid " + what);
    }
}

std::string CollectionReference::Id() const
{
    auto slash = _path.rfind('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

DocumentReference CollectionReference::Document(const std::string& id) const
{
    return DocumentReference(_database, _path, id);
}

Task<DocumentReference> CollectionReference::AddAsync(DataMap data) const
{
    // These copies live in the coroutine's frame, so nothing after the co_await reads this object,
    // which may be a temporary that is already gone.
    auto database = _database;
    auto path = _path;
    auto id = database->NewDocumentId();
    co_await database->Add(path, id, std::move(data));
    co_return DocumentReference(database, path, id);
}

DocumentQuery CollectionReference::OrderByDescending(const std::string& field) const
{
    return DocumentQuery(_database, _path, field);
}
