#pragma once

#include <memory>
#include <string>

#include "platform/cloud/DocumentMapping.h"
#include "platform/cloud/DocumentValue.h"
#include "platform/core/Task.h"

class DocumentDatabase;
class DocumentQuery;
class DocumentReference;

// A collection, by path. Making one costs nothing and sends nothing.
class CollectionReference {
public:
    // Throws std::invalid_argument for an empty name or one with a "/".
    CollectionReference(std::shared_ptr<DocumentDatabase> database, std::string path);

    const std::string& Path() const { return _path; }
    std::string Id() const;

    // Also for a document that does not exist yet.
    DocumentReference Document(const std::string& id) const;
    // A new document with a generated id; the result is its reference.
    Task<DocumentReference> AddAsync(DataMap data) const;
    template <MappedDocument T>
    Task<DocumentReference> AddAsync(const T& object) const
    {
        return AddAsync(T::Mapping().ToData(object));
    }
    DocumentQuery OrderByDescending(const std::string& field) const;

    // Throws std::invalid_argument when `segment` cannot name a collection or document.
    static void CheckSegment(const std::string& segment, const char* what);

private:
    std::shared_ptr<DocumentDatabase> _database;
    std::string _path;
};
