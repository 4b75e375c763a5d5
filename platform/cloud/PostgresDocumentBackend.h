#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cloud/IDocumentBackend.h"
#include "platform/cloud/PostgresConnection.h"

// The document database on a PostgreSQL server that many players share. Every write
// carries the player's key, and the server lets only the game that created a document
// change it; reads are open. The connection opens at the first operation and again after
// it was lost, bringing the server's layout up to date on the way; each operation has
// the time limit to finish, or it fails as unavailable.
class PostgresDocumentBackend : public IDocumentBackend {
public:
    struct Options {
        std::string connection; // a libpq connection string
        std::filesystem::path keyFile; // the player's key, made when absent
        double timeoutSeconds = 10;
        std::vector<std::string> orderedFields; // the fields queries order by, indexed
    };

    explicit PostgresDocumentBackend(Options options);

    void Set(const std::string& collectionPath, const std::string& id, const DataMap& data) override;
    void Update(const std::string& collectionPath, const std::string& id, const DataMap& fields) override;
    std::optional<DataMap> Get(const std::string& collectionPath, const std::string& id) override;
    std::vector<StoredDocument> QueryDescending(
        const std::string& collectionPath, const std::string& field, int limit) override;

    // Opens the connection now, so that a set-up fails early.
    void Connect();
    // The server's plan for an ordered query, for checking that it uses the field's index.
    std::string QueryPlan(const std::string& collectionPath, const std::string& field, int limit);

    const Options& Settings() const { return _options; }
    // The server process of the open connection (0 when none); through a pooler, not a
    // process of this machine.
    int ServerProcess() const { return _connection.ServerProcess(); }

private:
    template <class R>
    R Run(const std::function<R()>& job);
    void Open(PostgresConnection::Clock::time_point deadline);
    void Write(const char* function, const std::string& collectionPath, const std::string& id, const DataMap& data);

    Options _options;
    PostgresConnection _connection;
    std::string _key;
    PostgresConnection::Clock::time_point _deadline;
};
