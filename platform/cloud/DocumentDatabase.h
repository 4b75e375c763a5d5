#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/cloud/CloudFaults.h"
#include "platform/cloud/DocumentValue.h"
#include "platform/cloud/IDocumentBackend.h"
#include "platform/cloud/StoredDocument.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Task.h"

class CollectionReference;
class DocumentReference;

// The document database client. Its backend runs on a worker thread of its own, so
// every result arrives later, through the main-thread queue, as it would from a server.
// Operations are started on the main thread and their steps resume there.
class DocumentDatabase : public std::enable_shared_from_this<DocumentDatabase> {
public:
    explicit DocumentDatabase(std::unique_ptr<IDocumentBackend> backend, CloudFaults faults = {});
    // Finishes the operations already handed to the worker.
    ~DocumentDatabase();
    DocumentDatabase(const DocumentDatabase&) = delete;
    DocumentDatabase& operator=(const DocumentDatabase&) = delete;

    // The shared instance, made from the configuration at its first use.
    static std::shared_ptr<DocumentDatabase> DefaultInstance();
    static void SetDefaultInstance(std::shared_ptr<DocumentDatabase> database);
    // The backend that "cloud.backend" names; throws std::runtime_error for an unknown one.
    static std::unique_ptr<IDocumentBackend> CreateConfiguredBackend();

    CollectionReference Collection(const std::string& name);

    void SetFaults(const CloudFaults& faults);
    // Blocks until the worker has no operation left (benchmarks, shutdown).
    void WaitIdle();
    IDocumentBackend& Backend() { return *_backend; }

    // The operations behind the references; paths are checked by the references.
    Task<void> Set(const std::string& collectionPath, const std::string& id, DataMap data);
    Task<void> Update(const std::string& collectionPath, const std::string& id, DataMap fields);
    Task<void> Add(const std::string& collectionPath, const std::string& id, DataMap data);
    Task<std::optional<DataMap>> Get(const std::string& collectionPath, const std::string& id);
    Task<std::vector<StoredDocument>> QueryDescending(
        const std::string& collectionPath, const std::string& field, int limit);
    // Warms the backend for that query on the worker, in turn with the other operations,
    // and completes once it has; faults hit it as they hit the query.
    Task<void> ReadAhead(const std::string& collectionPath, const std::string& field, int limit);

    // A new document id: 20 letters and digits, as a server would make.
    std::string NewDocumentId();

private:
    template <class R>
    Task<R> Dispatch(CloudOperation op, std::function<R(IDocumentBackend&)> job);

    std::unique_ptr<IDocumentBackend> _backend; // touched on the worker only
    CloudFaults _faults;
    std::mutex _idMutex;
    std::mt19937_64 _idRandom;
    std::unique_ptr<BackgroundQueue> _worker; // last, so it stops before the backend goes
};
