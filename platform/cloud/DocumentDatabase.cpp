/*
 * Carries document operations to a backend and brings their outcomes back as tasks. Each operation
 * wraps its backend call in a job for Dispatch, which runs it on a queue made with one worker and
 * completes the task through the main thread queue. Injected faults act at three points:
 * unreachable before the worker, failing on it, and latency after it. DefaultInstance builds a
 * shared database from the configuration on first use, unless SetDefaultInstance has already
 * supplied one.
 */
#include "platform/cloud/DocumentDatabase.h"

#include <cmath>
#include <stdexcept>

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "platform/cloud/PostgresDocumentBackend.h"
#include "platform/core/AppConfig.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/core/TaskCompletionSource.h"
#include "platform/core/Timers.h"

namespace {

std::shared_ptr<DocumentDatabase>& DefaultSlot()
{
    static std::shared_ptr<DocumentDatabase> slot;
    return slot;
}

} // namespace

DocumentDatabase::DocumentDatabase(std::unique_ptr<IDocumentBackend> backend, CloudFaults faults)
    : _backend(std::move(backend)), _faults(faults), _idRandom(std::random_device{}()),
      _worker(std::make_unique<BackgroundQueue>(1))
{}

// The worker goes before the backend, whatever the order of the members, because its jobs reach
// the backend through a raw pointer.
DocumentDatabase::~DocumentDatabase() { _worker.reset(); }

std::unique_ptr<IDocumentBackend> DocumentDatabase::CreateConfiguredBackend()
{
    auto backend = AppConfig::GetString("cloud.backend", "embedded");
    if (backend == "embedded") {
        std::filesystem::path file = AppConfig::GetString("cloud.embedded.path", "cloud/documents.db");
        if (file.is_relative()) {
            file = Paths::PersistentDataPath() / file;
        }
        return std::make_unique<EmbeddedDocumentBackend>(file);
    }
    if (backend == "postgres") {
        PostgresDocumentBackend::Options options;
        options.connection = AppConfig::GetString("cloud.postgres.connection", "");
        options.keyFile = Paths::PersistentDataPath() / "cloud" / "player.key";
        options.timeoutSeconds = AppConfig::GetDouble("cloud.postgres.timeoutSeconds", 10);
        std::string field;
        // The added comma ends the last field, so "score,time" yields both names without extra
        // code after the loop. Empty parts are skipped, but spaces stay part of a name.
        for (char c : AppConfig::GetString("cloud.postgres.orderedFields", "") + ",") {
            if (c != ',') {
                field += c;
            } else if (!field.empty()) {
                options.orderedFields.push_back(field);
                field.clear();
            }
        }
        return std::make_unique<PostgresDocumentBackend>(std::move(options));
    }
    throw std::runtime_error("unknown cloud backend \"" + backend + "\" in " + AppConfig::FilePath().string() + " or " +
        AppConfig::EnvironmentName("cloud.backend"));
}

std::shared_ptr<DocumentDatabase> DocumentDatabase::DefaultInstance()
{
    auto& slot = DefaultSlot();
    // Also true after SetDefaultInstance was given null, so the next call then builds a new
    // database from the configuration.
    if (!slot) {
        slot = std::make_shared<DocumentDatabase>(CreateConfiguredBackend(), CloudFaults::FromConfig());
    }
    return slot;
}

void DocumentDatabase::SetDefaultInstance(std::shared_ptr<DocumentDatabase> database)
{
    DefaultSlot() = std::move(database);
}

CollectionReference DocumentDatabase::Collection(const std::string& name)
{
    // The database must be owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
    // The reference then shares that ownership.
    return CollectionReference(shared_from_this(), name);
}

void DocumentDatabase::SetFaults(const CloudFaults& faults) { _faults = faults; }
void DocumentDatabase::WaitIdle() { _worker->WaitIdle(); }

std::string DocumentDatabase::NewDocumentId()
{
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::lock_guard lock(_idMutex);
    // The array's size counts the closing zero: 62 characters give a sizeof of 63, so the highest
    // index picked is 61, the "9".
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof ALPHABET) - 2);
    std::string id(20, ' ');
    for (auto& c : id) {
        c = ALPHABET[pick(_idRandom)];
    }
    return id;
}

template <class R>
Task<R> DocumentDatabase::Dispatch(CloudOperation op, std::function<R(IDocumentBackend&)> job)
{
    auto tcs = std::make_shared<TaskCompletionSource<R>>();
    // A copy, so that SetFaults affects only operations dispatched later.
    const CloudFaults faults = _faults;
    if (faults.unreachable) {
        // Nothing reaches the server; the client gives up as a phone without network does.
        if (faults.unreachableTimeoutSeconds >= 0 && std::isfinite(faults.unreachableTimeoutSeconds)) {
            std::string what = EnumToName(op);
            Timers::After(faults.unreachableTimeoutSeconds, [tcs, what] {
                tcs->TrySetException(std::make_exception_ptr(DocumentDatabaseException(
                    DocumentErrorCode::Unavailable, "the " + what + " could not reach the document database")));
            });
        }
        // When the time-out is negative, infinite or NaN no timer was started, and this task stays
        // pending.
        return tcs->GetTask();
    }
    IDocumentBackend* backend = _backend.get();
    const bool fail = faults.Fails(op);
    const double latency = faults.latencySeconds;
    _worker->Post([tcs, job = std::move(job), backend, fail, latency, op] {
        std::exception_ptr error;
        // Shared so that copying the callbacks below copies a pointer and not the result. It also
        // lets `deliver`, whose captures are const, move the value out.
        std::shared_ptr<std::optional<R>> value = std::make_shared<std::optional<R>>();
        try {
            // Thrown before the job runs, so an injected failure leaves the stored data untouched.
            if (fail) {
                throw DocumentDatabaseException(
                    DocumentErrorCode::Internal, "the document database failed the " + EnumToName(op));
            }
            // Writes return nothing, and std::optional cannot hold void, so std::monostate stands
            // in for it.
            if constexpr (std::is_same_v<R, std::monostate>) {
                job(*backend);
                value->emplace();
            } else {
                value->emplace(job(*backend));
            }
        } catch (...) {
            // Kept as a value so that a backend's exception does not escape on the worker but
            // reaches whoever awaits the task.
            error = std::current_exception();
        }
        MainThreadQueue::Post([tcs, error, value, latency] {
            auto deliver = [tcs, error, value] {
                if (error) {
                    tcs->TrySetException(error);
                } else {
                    tcs->TrySetResult(std::move(**value));
                }
            };
            // The job has already run by now, so a write is carried out even though its caller
            // never hears of it.
            if (std::isinf(latency)) {
                return; // a server that never answers
            }
            if (latency > 0) {
                Timers::After(latency, deliver);
            } else {
                deliver();
            }
        });
    });
    return tcs->GetTask();
}

namespace {

// Drops the empty value but not a failure, since awaiting the inner task rethrows its exception
// into this one.
Task<void> Discard(Task<std::monostate> task) { co_await task; }

} // namespace

Task<void> DocumentDatabase::Set(const std::string& collectionPath, const std::string& id, DataMap data)
{
    // The job captures its own copies of the path and id, because it runs later on the worker,
    // when the caller's strings may be gone.
    return Discard(Dispatch<std::monostate>(
        CloudOperation::Set, [collectionPath, id, data = std::move(data)](IDocumentBackend& b) {
            b.Set(collectionPath, id, data);
            return std::monostate{};
        }));
}

Task<void> DocumentDatabase::Add(const std::string& collectionPath, const std::string& id, DataMap data)
{
    return Discard(Dispatch<std::monostate>(
        CloudOperation::Add, [collectionPath, id, data = std::move(data)](IDocumentBackend& b) {
            // Uses the backend's Set, as the caller has already chosen the id. Dispatching it as
            // Add lets the fault settings fail adds while sets still work.
            b.Set(collectionPath, id, data);
            return std::monostate{};
        }));
}

Task<void> DocumentDatabase::Update(const std::string& collectionPath, const std::string& id, DataMap fields)
{
    return Discard(Dispatch<std::monostate>(
        CloudOperation::Update, [collectionPath, id, fields = std::move(fields)](IDocumentBackend& b) {
            b.Update(collectionPath, id, fields);
            return std::monostate{};
        }));
}

Task<std::optional<DataMap>> DocumentDatabase::Get(const std::string& collectionPath, const std::string& id)
{
    return Dispatch<std::optional<DataMap>>(
        CloudOperation::Get, [collectionPath, id](IDocumentBackend& b) { return b.Get(collectionPath, id); });
}

Task<std::vector<StoredDocument>> DocumentDatabase::QueryDescending(
    const std::string& collectionPath, const std::string& field, int limit)
{
    return Dispatch<std::vector<StoredDocument>>(
        CloudOperation::Query, [collectionPath, field, limit](IDocumentBackend& b) {
            return b.QueryDescending(collectionPath, field, limit);
        });
}

Task<void> DocumentDatabase::ReadAhead(const std::string& collectionPath, const std::string& field, int limit)
{
    // Counts as a query, so failing "query" fails this too. The task reports only completion or
    // failure and carries no documents.
    return Discard(Dispatch<std::monostate>(CloudOperation::Query, [collectionPath, field, limit](IDocumentBackend& b) {
        b.ReadAhead(collectionPath, field, limit);
        return std::monostate{};
    }));
}
