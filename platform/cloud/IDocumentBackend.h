#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/DocumentValue.h"
#include "platform/cloud/StoredDocument.h"

// What stands for the hosted database. The client calls it on its one worker thread
// only, one operation at a time; a backend blocks for its I/O and throws
// DocumentDatabaseException on failure. Collection paths are "name", "name/id/name", ...
// Server-timestamp markers arrive unresolved: the backend puts its own time in.
class IDocumentBackend {
public:
    virtual ~IDocumentBackend() = default;

    // Replaces the whole document, creating it when absent.
    virtual void Set(const std::string& collectionPath, const std::string& id, const DataMap& data) = 0;
    // Changes the named fields; NotFound when the document does not exist.
    virtual void Update(const std::string& collectionPath, const std::string& id, const DataMap& fields) = 0;
    virtual std::optional<DataMap> Get(const std::string& collectionPath, const std::string& id) = 0;
    // The documents that have the field, highest value first, at most `limit` of them.
    virtual std::vector<StoredDocument> QueryDescending(
        const std::string& collectionPath, const std::string& field, int limit) = 0;
    // Does ahead of time what a coming QueryDescending with these arguments will, so
    // that it finds the backend's own caches warm; it returns nothing, and a backend
    // that keeps no caches of its own does nothing.
    virtual void ReadAhead(const std::string& /*collectionPath*/, const std::string& /*field*/, int /*limit*/) {}
};
