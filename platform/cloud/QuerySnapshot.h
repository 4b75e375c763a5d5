/*
 * Owns a query's result, moved in at construction, and hands it out as const only; references and
 * iterators taken from it must not outlive the snapshot.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "platform/cloud/DocumentSnapshot.h"

// The documents a query found, in the query's order.
class QuerySnapshot {
public:
    explicit QuerySnapshot(std::vector<DocumentSnapshot> documents) : _documents(std::move(documents)) {}

    const std::vector<DocumentSnapshot>& Documents() const { return _documents; }
    std::size_t Count() const { return _documents.size(); }
    auto begin() const { return _documents.begin(); }
    auto end() const { return _documents.end(); }

private:
    std::vector<DocumentSnapshot> _documents;
};
